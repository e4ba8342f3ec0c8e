#pragma once
// Timer: a node that counts down and emits `timeout`. A one-shot timer
// stops after its timeout; otherwise it starts again at once, keeping the
// overshoot so a repeating timer does not drift.

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace engine {

class Timer : public Node {
public:
    enum class ProcessMode { IDLE, PHYSICS };

    Timer() : Node("Timer") {}
    explicit Timer(std::string name) : Node(std::move(name)) {}

    double waitTime = 1.0;
    bool oneShot = false;
    // Starts when the node is ready.
    bool autostart = false;
    // IDLE counts frame time, PHYSICS counts fixed steps.
    ProcessMode processMode = ProcessMode::IDLE;

    // Starts (or restarts) the countdown; a positive `time` replaces waitTime.
    void start(double time = -1);
    void stop();
    bool isStopped() const { return !running_; }
    double timeLeft() const { return running_ ? timeLeft_ : 0; }
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }

    Signal<> timeout;

    void ready() override;
    void process(double delta) override;
    void physicsProcess(double delta) override;

private:
    void advance(double delta);

    double timeLeft_ = 0;
    bool running_ = false;
    bool paused_ = false;
};

} // namespace engine
