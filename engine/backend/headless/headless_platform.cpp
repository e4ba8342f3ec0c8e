#include "engine/backend/headless/headless_platform.h"

#include "engine/scene/scene_tree.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(double framesPerSecond) {
    setFramesPerSecond(framesPerSecond);
}

void HeadlessPlatform::setFramesPerSecond(double fps) {
    fps_ = fps > 0 ? fps : 60;
    frameTime_ = 1.0 / fps_;
}

void HeadlessPlatform::scheduleEvent(double at, InputEvent event) {
    event.time = at;
    // Kept in time order; equal times keep the order they were given in.
    auto it = script_.begin();
    while (it != script_.end() && it->at <= at) {
        ++it;
    }
    script_.insert(it, Scheduled{at, std::move(event)});
}

void HeadlessPlatform::runFrames(const std::function<bool(double elapsedSeconds)>& frame) {
    // The clock moves before the frame runs, so the events polled in it are
    // those stamped up to the frame's end.
    do {
        ++frames_;
        virtualTime_ += frameTime_;
    } while (frame(frameTime_));
}

void HeadlessPlatform::pollEvents(SceneTree& tree) {
    if (safeArea_) {
        tree.setSafeArea(*safeArea_);
    }
    // Events stamped up to the end of the frame about to run are delivered
    // before it, so an event at t is seen by the first step that covers t.
    while (!script_.empty() && script_.front().at <= virtualTime_ + 1e-9) {
        tree.pushInputEvent(script_.front().event);
        script_.pop_front();
    }
}

double HeadlessPlatform::realTime() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

} // namespace engine
