/*
 * Counts a remaining time down from the callback that processMode selects and emits when it runs
 * out. start() arms the countdown, and advance() rearms or stops it before emitting.
 */
#include "engine/core/timer.h"

#include <algorithm>

namespace engine {

void Timer::start(double time) {
    if (time > 0) {
        waitTime = time;
    }
    timeLeft_ = waitTime;
    running_ = true;
}

void Timer::stop() {
    running_ = false;
    timeLeft_ = 0;
}

void Timer::ready() {
    if (autostart) {
        start();
    }
}

void Timer::process(double delta) {
    if (processMode == ProcessMode::IDLE) {
        advance(delta);
    }
}

void Timer::physicsProcess(double delta) {
    if (processMode == ProcessMode::PHYSICS) {
        advance(delta);
    }
}

void Timer::advance(double delta) {
    if (!running_ || paused_) {
        return;
    }
    timeLeft_ -= delta;
    // The tolerance lets frame times that sum to just under waitTime fire on that frame.
    if (timeLeft_ > 1e-9) {
        return;
    }
    if (oneShot) {
        running_ = false;
        timeLeft_ = 0;
    } else {
        // Keep the overshoot, but never fire twice for one frame.
        timeLeft_ = waitTime > 0 ? std::max(timeLeft_ + waitTime, 1e-9) : waitTime;
    }
    // Emitted last, so a start() or stop() made by a handler is not overwritten.
    timeout.emit();
}

} // namespace engine
