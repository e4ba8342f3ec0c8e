#pragma once
// StartupReport (--startup-times): after each frame of the main loop, notes
// when the first frame reached the screen and, once the splash has handed
// over to the director, when the first screen after it (the main menu, or
// the command line's level) did; then prints on standard error where the
// time from the launch went (the steps StartupTimes collected) and how far
// beyond the splash's two fixed fades the first screen came (on a real
// clock: a virtual one runs the fades in no time), and stops recording.

#include <chrono>

namespace engine {
class SceneTree;
}

namespace tumblepaw {

class StartupReport {
public:
    enum class Clock { REAL, VIRTUAL };
    explicit StartupReport(Clock clock) : clock_(clock) {}

    void beforeFrame();
    void afterFrame(engine::SceneTree& tree);
    // At the end of the run: what was recorded, when the run ended before the
    // first screen after the splash.
    void finish();

private:
    Clock clock_;
    std::chrono::steady_clock::time_point frameStart_;
    bool firstFrameSeen_ = false;
    bool done_ = false;
};

} // namespace tumblepaw
