#pragma once
// AnimationPlayer: a node that plays its named animations on the nodes of
// its scene (track paths are resolved from the player's parent).
//
// play(name) starts an animation from its start, or carries on when it is
// already the one playing, or resumes where stop(false) left it. A
// non-looping animation stops at its end and emits animationFinished(name);
// then the next queued animation, if any, starts. stop() halts and puts the
// animated properties back to their values at the start. playbackSpeed
// scales time (negative plays backwards towards the start).
//
// Each track's node is looked up by path once and then kept as a NodeRef.
// While the tree keeps its shape it is used as it is; after a change
// anywhere it is checked to be still alive and still at the track's path,
// and looked up again when it is not (freed, renamed, moved, or the player
// moved to another parent).

#include "engine/core/animation.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationPlayer : public Node {
public:
    enum class ProcessMode { IDLE, PHYSICS };

    AnimationPlayer() : Node("AnimationPlayer") {}
    explicit AnimationPlayer(std::string name) : Node(std::move(name)) {}

    ProcessMode processMode = ProcessMode::IDLE;
    double playbackSpeed = 1.0;
    // Played when the node is ready, when not empty.
    std::string autoplay;

    void addAnimation(Animation animation);
    bool hasAnimation(std::string_view name) const;
    const Animation* getAnimation(std::string_view name) const;
    void removeAnimation(std::string_view name);

    // Asserts when there is no such animation.
    void play(std::string_view name, double customSpeed = 1.0);
    // Plays `name` after the current one ends (at once when none plays).
    void queue(std::string_view name);
    void clearQueue() { queue_.clear(); }
    // Stops; with reset the playhead goes back to the start and the
    // properties take their start values.
    void stop(bool reset = true);
    bool isPlaying() const { return playing_; }
    // The animation playing or last played ("" none).
    const std::string& currentAnimation() const { return current_; }
    double currentAnimationPosition() const { return position_; }
    double currentAnimationLength() const;
    // Moves the playhead; with update the properties take their values there.
    void seek(double time, bool update = false);

    Signal<std::string> animationFinished;
    Signal<std::string, std::string> animationChanged; // (old, new) when a queued one starts

    void ready() override;
    void process(double delta) override;
    void physicsProcess(double delta) override;

private:
    void advance(double delta);
    void applyAt(const Animation& anim, double time);
    void fireMethodKeys(const Animation& anim, double from, double to, bool includeFrom);
    void start(const std::string& name);
    // The node a track of the animation being applied animates, nullptr when
    // nothing is at its path.
    Node* trackTarget(const Node& base, size_t track, std::string_view path);

    std::map<std::string, Animation, std::less<>> animations_;
    std::deque<std::string> queue_;
    std::string current_;
    double position_ = 0;
    double customSpeed_ = 1.0;
    bool playing_ = false;
    // True until the first advance of a fresh start, so keys at 0 fire.
    bool atStart_ = false;
    // The node found for a track, and the count of tree shape changes when
    // it was found or last checked against the track's path: while the
    // count stays the same, nothing can have come or gone at the path.
    struct Target {
        NodeRef<Node> ref;
        Node* node = nullptr;
        uint64_t checkedAt = UINT64_MAX;
    };
    // The targets of the tracks of `targetsOf_`, by track index.
    const Animation* targetsOf_ = nullptr;
    std::vector<Target> targets_;
};

} // namespace engine
