/*
 * Moves a playhead through the current animation, writing track values to nodes and calling method
 * keys as their times are crossed. The process callback chosen by processMode feeds advance, which
 * fires the keys of the crossed interval first and applies the values where the playhead lands
 * afterwards. Method keys and signal handlers may stop, switch or free the player, so advance
 * checks its state again after such calls. Track nodes are cached for one animation at a time, and
 * the cache is dropped when that animation is replaced or removed.
 */
#include "engine/core/animation_player.h"

#include <algorithm>

namespace engine {

namespace {

// Only YES lets trackTarget keep a node; UNKNOWN, like NO, leads to a fresh lookup.
enum class PathMatch { YES, NO, UNKNOWN };

// Whether `node` is the node `path` names from `base`, read upwards: its
// name is the path's last part, its parent's the one before, and so on up
// to `base`. Sibling names are unique, so a node that passes is the one a
// lookup by path would find. Paths that climb ("..") or start at the root
// cannot be read this way.
PathMatch sitsAt(const Node* node, const Node* base, std::string_view path) {
    if (!path.empty() && path.front() == '/') {
        return PathMatch::UNKNOWN;
    }
    const Node* at = node;
    while (!path.empty()) {
        size_t slash = path.rfind('/');
        std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        // Empty parts and "." name no level, so the climb stays where it is; a path of "." alone
        // matches only base itself.
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            return PathMatch::UNKNOWN;
        }
        if (at == nullptr || at->name() != part) {
            return PathMatch::NO;
        }
        at = at->getParent();
    }
    return at == base ? PathMatch::YES : PathMatch::NO;
}

} // namespace

void AnimationPlayer::addAnimation(Animation animation) {
    std::string key = animation.name;
    // References into a std::map stay valid when other entries come or go, which is what lets
    // targetsOf_ and advance hold on to an animation's address.
    Animation& slot = animations_[key];
    if (targetsOf_ == &slot) {
        // Replaced in place: its tracks may name other nodes.
        targetsOf_ = nullptr;
        targets_.clear();
    }
    slot = std::move(animation);
}

bool AnimationPlayer::hasAnimation(std::string_view name) const {
    return animations_.find(name) != animations_.end();
}

const Animation* AnimationPlayer::getAnimation(std::string_view name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

void AnimationPlayer::removeAnimation(std::string_view name) {
    auto it = animations_.find(name);
    if (it != animations_.end()) {
        if (targetsOf_ == &it->second) {
            targetsOf_ = nullptr;
            targets_.clear();
        }
        // Clearing current_ also tells an advance in progress, after a key removed its animation,
        // to return before touching the erased entry.
        if (current_ == name) {
            playing_ = false;
            current_.clear();
        }
        animations_.erase(it);
    }
}

double AnimationPlayer::currentAnimationLength() const {
    const Animation* anim = getAnimation(current_);
    return anim == nullptr ? 0 : anim->length;
}

void AnimationPlayer::start(const std::string& name) {
    const Animation* anim = getAnimation(name);
    current_ = name;
    // Playing backwards begins at the end: a length of 2 with a combined speed of -1 starts at 2.
    position_ = (playbackSpeed * customSpeed_ < 0 && anim != nullptr) ? anim->length : 0;
    playing_ = true;
    atStart_ = true;
    if (anim != nullptr) {
        applyAt(*anim, position_);
    }
}

void AnimationPlayer::play(std::string_view name, double customSpeed) {
    const Animation* anim = getAnimation(name);
    ENGINE_ASSERT(anim != nullptr,
                  "AnimationPlayer::play: no animation \"" + std::string(name) + "\" in " + this->name());
    // Set before the early returns below, so calling play on the animation already playing still
    // changes its speed.
    customSpeed_ = customSpeed;
    if (current_ == name) {
        if (playing_) {
            return; // already playing: carry on
        }
        // Stopped without reset somewhere inside: resume from there.
        bool atEnd = position_ >= anim->length || position_ < 0;
        // Position 0 goes through start rather than resuming, so that atStart_ is set and method
        // keys at 0 fire.
        bool atBeginning = position_ == 0;
        if (!atEnd && !atBeginning) {
            playing_ = true;
            return;
        }
    }
    start(std::string(name));
}

void AnimationPlayer::queue(std::string_view name) {
    if (!playing_) {
        play(name);
        return;
    }
    queue_.emplace_back(name);
}

void AnimationPlayer::stop(bool reset) {
    playing_ = false;
    // The queue is dropped even when reset is false; only the playhead and the properties are kept
    // then.
    queue_.clear();
    if (reset) {
        position_ = 0;
        if (const Animation* anim = getAnimation(current_)) {
            applyAt(*anim, 0);
        }
    }
}

void AnimationPlayer::seek(double time, bool update) {
    const Animation* anim = getAnimation(current_);
    if (anim == nullptr) {
        return;
    }
    position_ = std::clamp(time, 0.0, anim->length);
    // The next advance leaves out a method key exactly at the sought time, and seek itself fires
    // none.
    atStart_ = false;
    if (update) {
        applyAt(*anim, position_);
    }
}

void AnimationPlayer::ready() {
    // A name with no animation is passed over here, since play would assert on it.
    if (!autoplay.empty() && hasAnimation(autoplay)) {
        play(autoplay);
    }
}

void AnimationPlayer::process(double delta) {
    if (processMode == ProcessMode::IDLE) {
        advance(delta);
    }
}

void AnimationPlayer::physicsProcess(double delta) {
    if (processMode == ProcessMode::PHYSICS) {
        advance(delta);
    }
}

void AnimationPlayer::applyAt(const Animation& anim, double time) {
    Node* base = getParent();
    if (base == nullptr) {
        return;
    }
    // The kept targets are indexed by track, so they mean nothing for another animation. A new
    // Target's checkedAt of UINT64_MAX makes trackTarget look the node up.
    if (targetsOf_ != &anim) {
        targetsOf_ = &anim;
        targets_.assign(anim.tracks.size(), Target{});
    }
    for (size_t i = 0; i < anim.tracks.size(); ++i) {
        const Animation::ValueTrack& track = anim.tracks[i];
        Node* target = trackTarget(*base, i, track.path);
        if (target == nullptr) {
            continue;
        }
        if (std::optional<Value> v = anim.sample(track, time)) {
            target->setProperty(track.property, *v);
        }
    }
}

Node* AnimationPlayer::trackTarget(const Node& base, size_t track, std::string_view path) {
    if (track >= targets_.size()) {
        // Tracks added to the animation since its targets were taken.
        targets_.resize(track + 1);
    }
    Target& kept = targets_[track];
    const uint64_t now = detail::treeShapeChanges;
    // The raw pointer is trusted only while the tree shape count is unchanged. After a change the
    // NodeRef says whether the node still lives. A null result is kept too, so a missing node is
    // not searched for again until the tree changes.
    if (kept.checkedAt == now) {
        return kept.node;
    }
    Node* node = kept.ref.get();
    if (node == nullptr || sitsAt(node, &base, path) != PathMatch::YES) {
        node = base.getNodeOrNull(path);
        kept.ref = node;
    }
    kept.node = node;
    kept.checkedAt = now;
    return node;
}

void AnimationPlayer::fireMethodKeys(const Animation& anim, double from, double to, bool includeFrom) {
    // Copied: a key's function may change this player's animations.
    std::vector<std::function<void()>> due;
    double lo = std::min(from, to);
    double hi = std::max(from, to);
    // The bound at to is always included and the one at from only on request, so adjoining frames
    // share no key: with steps 0.5 to 0.75 and 0.75 to 1, a key at 0.75 fires in the first alone.
    // Backwards, to is the lower bound, hence the swap.
    bool includeLo = from <= to ? includeFrom : true;
    bool includeHi = from <= to ? true : includeFrom;
    // Frame times rarely add up exactly; a key within a hair of a bound
    // belongs to the interval that reaches it, and only to that one.
    constexpr double EPS = 1e-9;
    for (const auto& key : anim.methodKeys) {
        bool afterLo = includeLo ? key.time >= lo - EPS : key.time > lo + EPS;
        bool beforeHi = includeHi ? key.time <= hi + EPS : key.time < hi - EPS;
        if (afterLo && beforeHi) {
            due.push_back(key.call);
        }
    }
    // Keys are stored in ascending time; playing backwards meets the later ones first.
    if (from > to) {
        std::reverse(due.begin(), due.end());
    }
    // Only the local copies are used from here on, as a call may free the player.
    for (auto& call : due) {
        if (call) {
            call();
        }
    }
}

void AnimationPlayer::advance(double delta) {
    if (!playing_) {
        return;
    }
    auto found = animations_.find(current_);
    if (found == animations_.end()) {
        playing_ = false;
        return;
    }
    const Animation& anim = found->second;
    // Turns null if a key or handler frees this player, so it is tested before any member is read
    // again.
    NodeRef<Node> self(this);
    std::string name = current_;
    double speed = playbackSpeed * customSpeed_;
    double from = position_;
    double to = from + delta * speed;
    bool includeFrom = atStart_;
    atStart_ = false;
    double length = anim.length;

    // A loop of length 0 must not enter the wrapping below: taking 0 off the time would never end
    // it.
    if (anim.loop && length > 0) {
        // Wrap, firing the keys of each lap crossed.
        while (to >= length - 1e-9 || to < 0) {
            if (to >= length - 1e-9) {
                fireMethodKeys(anim, from, length, includeFrom);
                if (!self || current_ != name || !playing_) {
                    return;
                }
                from = 0;
                // With length 1, going from 0.9 to 1.2 fires the keys from 0.9 to 1, then leaves
                // to at 0.2 and fires those from 0 to 0.2, the one at 0 included.
                to = std::max(0.0, to - length);
                includeFrom = true;
            } else {
                fireMethodKeys(anim, from, 0, includeFrom);
                if (!self || current_ != name || !playing_) {
                    return;
                }
                from = length;
                to += length;
                includeFrom = true;
            }
        }
        fireMethodKeys(anim, from, to, includeFrom);
        if (!self || current_ != name || !playing_) {
            return;
        }
        position_ = to;
        applyAt(anim, position_);
        return;
    }

    // The end is the length, or 0 when the speed is negative; the small margin absorbs rounding in
    // summed frame times.
    bool ended = to >= length - 1e-9 || (to <= 1e-9 && speed < 0);
    to = std::clamp(to, 0.0, length);
    fireMethodKeys(anim, from, to, includeFrom);
    if (!self || current_ != name || !playing_) {
        return;
    }
    position_ = to;
    applyAt(anim, position_);
    if (!ended) {
        return;
    }
    // Cleared before the signal so that a handler calling play on the same name restarts it
    // instead of being taken as already playing.
    playing_ = false;
    animationFinished.emit(name);
    if (!self || playing_) {
        return; // a handler started something
    }
    if (!queue_.empty()) {
        std::string next = queue_.front();
        queue_.pop_front();
        animationChanged.emit(name, next);
        // A queued name was not checked when it was added during play, so it is checked now.
        // Calling start directly plays it from its beginning even if it is the animation that just
        // ended, and keeps the current custom speed.
        if (self && !playing_ && hasAnimation(next)) {
            start(next);
        }
    }
}

} // namespace engine
