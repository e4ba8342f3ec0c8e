#pragma once
// Tween: a node that runs any number of interpolations. Each one takes a
// target node's property (or calls a function) from a value to a value over
// a duration, on a curve and ease, after a delay.
//
// Interpolations wait for start(). During its delay an interpolation leaves
// the property alone; after it the property follows the curve and ends at
// exactly `to`. When one ends, tweenCompleted(target, key) is emitted and it
// is removed; when the last one has ended, tweenAllCompleted. Targets are
// held by NodeRef: a freed target's interpolations are dropped silently.
// Properties may name a component: "modulate:a", "position:y".

#include "engine/core/easing.h"
#include "engine/core/node.h"
#include "engine/core/node_ref.h"
#include "engine/core/signal.h"
#include "engine/core/value.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Tween : public Node {
public:
    enum class ProcessMode { IDLE, PHYSICS };
    // Kept here too, so Tween::Trans::SINE reads as it does in scenes.
    using Trans = engine::Trans;
    using Ease = engine::Ease;

    Tween() : Node("Tween") {}
    explicit Tween(std::string name) : Node(std::move(name)) {}

    ProcessMode processMode = ProcessMode::IDLE;
    // Multiplies the time the interpolations advance by.
    double playbackSpeed = 1.0;

    // Asserts on a null target, a property the target does not have, or
    // values of another kind than the property's.
    void interpolateProperty(Node* target, std::string property, Value from, Value to, double duration,
                             Trans trans = Trans::LINEAR, Ease ease = Ease::IN_OUT, double delay = 0);
    // Calls `method` with the value at each step (and `to` at the end); `name`
    // is the key tweenCompleted reports.
    void interpolateMethod(Node* target, std::string name, Value from, Value to, double duration, Trans trans,
                           Ease ease, double delay, std::function<void(const Value&)> method);
    // Calls `callback` once after `delay` seconds (tweenCompleted reports `name`).
    void interpolateCallback(Node* target, double delay, std::string name, std::function<void()> callback);

    // Runs the interpolations (those added later run at once too).
    void start();
    // Pauses everything; the interpolations stay and resumeAll() continues.
    void stopAll();
    void resumeAll();
    // Drops every interpolation.
    void removeAll();
    // Drops the interpolations of a target and key ("" any key).
    void remove(Node* target, std::string_view key = {});
    // Started, not stopped, with interpolations left.
    bool isActive() const { return started_ && !interpolations_.empty(); }
    size_t pendingCount() const { return interpolations_.size(); }

    Signal<Node*, std::string> tweenCompleted;
    Signal<> tweenAllCompleted;

    void process(double delta) override;
    void physicsProcess(double delta) override;

private:
    struct Interpolation {
        NodeRef<Node> target;
        std::string key;
        Value from;
        Value to;
        double duration = 0;
        double delay = 0;
        double elapsed = 0;
        Trans trans = Trans::LINEAR;
        Ease ease = Ease::IN_OUT;
        std::function<void(const Value&)> method;
        std::function<void()> callback;
        bool isProperty = true;
        uint64_t id = 0;
    };

    // An interpolation of `key` on `target` from `from` to `to`, not yet added.
    static Interpolation between(Node* target, std::string key, Value from, Value to, double duration,
                                 Trans trans, Ease ease, double delay);
    void add(Interpolation interpolation);
    void advance(double delta);
    // Applies the value at the interpolation's current time.
    void apply(Interpolation& it, double t);

    std::vector<Interpolation> interpolations_;
    bool started_ = false;
    uint64_t nextId_ = 1;
};

} // namespace engine
