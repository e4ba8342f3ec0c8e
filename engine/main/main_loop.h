#pragma once
// MainLoop: drives a SceneTree with a Platform, one frame at a time: poll
// events, keep the viewport size current, iterate the tree (fixed steps,
// process, timers and tweens, draw, frees), present. The platform decides
// when a frame is due (Platform::runFrames); a frame itself never waits. The
// loop ends when the tree quits or the game time passes the limit.

#include <functional>

namespace engine {

class SceneTree;
class Platform;

class MainLoop {
public:
    MainLoop(SceneTree& tree, Platform& platform);

    // Stop once the tree's game time reaches this many seconds (< 0: never).
    double maxSeconds = -1;
    // Called at the start of each frame, with the frame's elapsed seconds,
    // before its events are polled (screenshots choose the frames to draw).
    std::function<void(SceneTree&, double elapsedSeconds)> beforeFrame;
    // Called after each frame has been drawn and presented (screenshots).
    std::function<void(SceneTree&)> afterFrame;

    // One frame of `elapsedSeconds`, without waiting. Returns false when the
    // loop should end (the tree quits, or the time limit is reached).
    bool frame(double elapsedSeconds);
    // Frames until the tree quits or the time limit; returns the exit code.
    int run();
    // The tree has quit or the time limit is reached: no frame follows.
    bool finished() const;

private:
    SceneTree& tree_;
    Platform& platform_;
};

} // namespace engine
