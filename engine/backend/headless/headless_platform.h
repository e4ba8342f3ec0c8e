#pragma once
// HeadlessPlatform: runs the game without a window or a sound device. Its
// virtual clock advances exactly 1/fps per frame without waiting, so a run
// is deterministic and as fast as the CPU allows. Input comes from a script
// of events stamped with game times.

#include "engine/backend/headless/null_render_driver.h"
#include "engine/core/input_event.h"
#include "engine/core/safe_area.h"
#include "engine/main/platform.h"

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(double framesPerSecond = 60);

    void setFramesPerSecond(double fps);
    double framesPerSecond() const { return fps_; }
    // Frames from now on last `seconds` (a slow frame, a stall);
    // setFramesPerSecond goes back to even frames.
    void setFrameTime(double seconds) { frameTime_ = seconds; }
    double frameTime() const { return frameTime_; }
    // Virtual seconds since the start.
    double virtualTime() const { return virtualTime_; }
    uint64_t framesRun() const { return frames_; }
    void setViewportSize(Vector2 size) { viewport_ = size; }
    // The safe area the tree is told of at every poll (none is told
    // unless one is set, so a test's own setting of the tree stays).
    void setSafeArea(SafeArea area) { safeArea_ = area; }

    // Delivers `event` at the first frame whose virtual time has reached `at`,
    // stamped with `at` as the moment it happened.
    void scheduleEvent(double at, InputEvent event);
    size_t pendingEvents() const { return script_.size(); }

    // Frames back to back, each of the frame time, advancing the virtual clock.
    void runFrames(const std::function<bool(double elapsedSeconds)>& frame) override;
    void pollEvents(SceneTree& tree) override;
    void present() override { ++presented_; }
    RenderDriver& renderDriver() override { return driver_; }
    NullRenderDriver& nullDriver() { return driver_; }
    Vector2 viewportSize() const override { return viewport_; }
    double realTime() const override;
    // Scripted events are stamped on the virtual clock.
    double eventClock() const override { return virtualTime_; }
    // Every fixed step the virtual time asks for, however long a frame is.
    std::optional<int> maxStepsPerFrame() const override { return std::nullopt; }
    uint64_t framesPresented() const { return presented_; }

private:
    struct Scheduled {
        double at = 0;
        InputEvent event;
    };

    double fps_ = 60;
    double frameTime_ = 1.0 / 60;
    double virtualTime_ = 0;
    uint64_t frames_ = 0;
    uint64_t presented_ = 0;
    Vector2 viewport_{1080, 1920};
    std::optional<SafeArea> safeArea_;
    std::deque<Scheduled> script_;
    NullRenderDriver driver_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

} // namespace engine
