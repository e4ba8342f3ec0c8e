/*
 * Keeps a list of timed interpolations and steps them from the callback that processMode selects.
 * The interpolate functions check their arguments and build an entry, which add() numbers and
 * appends; time counts only while started_ is set. advance() then goes through three stages: it
 * applies the current values, erases the finished entries and emits their signals. Functions and
 * handlers called on the way may edit the same list, so advance() finds each entry again by its
 * id.
 */
#include "engine/core/tween.h"

#include <algorithm>

namespace engine {

Tween::Interpolation Tween::between(Node* target, std::string key, Value from, Value to, double duration,
                                    Trans trans, Ease ease, double delay) {
    Interpolation it;
    it.target = target;
    it.key = std::move(key);
    it.from = std::move(from);
    it.to = std::move(to);
    it.duration = duration;
    it.trans = trans;
    it.ease = ease;
    it.delay = delay;
    return it;
}

void Tween::add(Interpolation interpolation) {
    ENGINE_ASSERT(interpolation.target.get() != nullptr, "Tween: interpolation without a target");
    // interpolateValue() answers a mixed pair with the end value at once, so no curve would be
    // seen.
    ENGINE_ASSERT(interpolation.from.index() == interpolation.to.index(),
                  "Tween: " + interpolation.key + " goes between values of different kinds");
    // A negative duration acts as 0: the entry finishes on the first step that reaches its delay.
    interpolation.duration = std::max(0.0, interpolation.duration);
    interpolation.delay = std::max(0.0, interpolation.delay);
    // Ids are not reused, so a removed entry cannot be confused with a later one that has the same
    // target and key.
    interpolation.id = nextId_++;
    interpolations_.push_back(std::move(interpolation));
}

void Tween::interpolateProperty(Node* target, std::string property, Value from, Value to, double duration,
                                Trans trans, Ease ease, double delay) {
    // A misspelt property would otherwise tween nothing, silently.
    ENGINE_ASSERT(target != nullptr, "Tween: interpolateProperty without a target");
    // Read just to check that the property exists and which kind it holds; the tween begins at
    // `from`, not at this value.
    std::optional<Value> current = target->getProperty(property);
    ENGINE_ASSERT(current.has_value(), "Tween: " + target->name() + " has no property \"" + property + "\"");
    ENGINE_ASSERT(current->index() == from.index(), "Tween: property \"" + property + "\" of " +
                                                        target->name() + " holds another kind of value");
    add(between(target, std::move(property), std::move(from), std::move(to), duration, trans, ease, delay));
}

void Tween::interpolateMethod(Node* target, std::string name, Value from, Value to, double duration,
                              Trans trans, Ease ease, double delay,
                              std::function<void(const Value&)> method) {
    ENGINE_ASSERT(method != nullptr, "Tween: interpolateMethod without a function");
    Interpolation it =
        between(target, std::move(name), std::move(from), std::move(to), duration, trans, ease, delay);
    it.method = std::move(method);
    it.isProperty = false;
    add(std::move(it));
}

void Tween::interpolateCallback(Node* target, double delay, std::string name,
                                std::function<void()> callback) {
    ENGINE_ASSERT(callback != nullptr, "Tween: interpolateCallback without a function");
    Interpolation it;
    it.target = target;
    it.key = std::move(name);
    // Two values of one kind satisfy the check in add(). The duration stays 0, so the entry
    // completes once its delay has passed.
    it.from = 0.0;
    it.to = 0.0;
    it.delay = delay;
    it.callback = std::move(callback);
    it.isProperty = false;
    add(std::move(it));
}

void Tween::start() {
    started_ = true;
}

// Entries keep their elapsed time, so start() continues from here just as resumeAll() does.
void Tween::stopAll() {
    started_ = false;
}

void Tween::resumeAll() {
    started_ = true;
}

// No completion signal is emitted, and started_ keeps its value: entries added to a running tween
// afterwards run at once.
void Tween::removeAll() {
    interpolations_.clear();
}

void Tween::remove(Node* target, std::string_view key) {
    NodeRef<Node> ref(target);
    std::erase_if(interpolations_, [&](const Interpolation& it) {
        return it.target == ref && (key.empty() || it.key == key);
    });
}

void Tween::process(double delta) {
    if (processMode == ProcessMode::IDLE) {
        advance(delta);
    }
}

void Tween::physicsProcess(double delta) {
    if (processMode == ProcessMode::PHYSICS) {
        advance(delta);
    }
}

// `t` is the share of the duration that has passed, before easing; the caller caps it at 1.
void Tween::apply(Interpolation& it, double t) {
    Node* target = it.target.get();
    if (target == nullptr) {
        return;
    }
    // Copies: the function may add interpolations, which moves `it`.
    if (it.callback) {
        std::function<void()> callback = it.callback;
        callback();
        return;
    }
    // The exact end value at the end, whatever the curve's rounding.
    Value v = t >= 1 ? it.to : interpolateValue(it.from, it.to, ease(it.trans, it.ease, t));
    if (it.isProperty) {
        target->setProperty(it.key, v);
    } else {
        std::function<void(const Value&)> method = it.method;
        method(v);
    }
}

void Tween::advance(double delta) {
    if (!started_ || interpolations_.empty()) {
        return;
    }
    // The speed scales delays too: at 2.0, a frame of 0.1 s uses up 0.2 s of a delay or a
    // duration.
    delta *= playbackSpeed;
    // Handlers may add or remove interpolations (or free this node's
    // targets); work from the ones present now, by position, and collect
    // what finished before telling anybody.
    struct Done {
        NodeRef<Node> target;
        std::string key;
    };
    std::vector<Done> done;
    // An entry added by a function during the loop is not in this list, so it first advances on
    // the next call.
    std::vector<uint64_t> ids;
    ids.reserve(interpolations_.size());
    for (const Interpolation& it : interpolations_) {
        ids.push_back(it.id);
    }
    std::vector<uint64_t> finishedIds;
    auto find = [this](uint64_t id) -> Interpolation* {
        for (Interpolation& it : interpolations_) {
            if (it.id == id) {
                return &it;
            }
        }
        return nullptr;
    };
    for (uint64_t id : ids) {
        // An earlier call may have grown the vector and moved its entries, so a pointer from
        // before it would not do.
        Interpolation* it = find(id);
        if (it == nullptr) {
            continue; // removed by a handler
        }
        if (!it->target) {
            // A freed target: drop it without a signal.
            finishedIds.push_back(id);
            continue;
        }
        it->elapsed += delta;
        if (it->elapsed < it->delay - 1e-9) {
            continue;
        }
        // With a delay of 0.5 and a duration of 2, an elapsed time of 1.5 gives 0.5. A zero
        // duration skips the division and is complete at once.
        double t = it->duration > 0 ? (it->elapsed - it->delay) / it->duration : 1.0;
        // Frame times that add up to the duration finish it on that frame.
        if (t >= 1 - 1e-9) {
            t = 1;
        }
        // Copied before apply(), which may run a function that moves or erases the entry.
        NodeRef<Node> target = it->target;
        std::string key = it->key;
        if (!it->callback || t >= 1) {
            apply(*it, std::min(t, 1.0));
        }
        if (t >= 1) {
            finishedIds.push_back(id);
            done.push_back({target, key});
        }
    }
    // Erased before the signals, so a handler can add a new entry for the same target and key and
    // it will stay.
    std::erase_if(interpolations_, [&](const Interpolation& it) {
        return std::find(finishedIds.begin(), finishedIds.end(), it.id) != finishedIds.end();
    });
    // A handler may free this tween; the reference shows that before another member is touched.
    NodeRef<Node> self(this);
    for (const Done& d : done) {
        // The target is looked up now, so handlers get nullptr if it was freed after its last
        // step.
        tweenCompleted.emit(d.target.get(), d.key);
        if (!self) {
            return;
        }
    }
    // Checked after the handlers have run: one that chains another interpolation puts this signal
    // off until that one has ended.
    if (!done.empty() && interpolations_.empty()) {
        tweenAllCompleted.emit();
    }
}

} // namespace engine
