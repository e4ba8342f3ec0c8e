#pragma once
// MainLoop: drives a SceneTree with a Platform, one frame at a time: poll
// events, wait for the frame, iterate the tree (fixed steps, process, draw,
// frees), present. It ends when the tree quits or the game time passes the
// limit.

#include <functional>

namespace engine {

class SceneTree;
class Platform;

class MainLoop {
public:
    MainLoop(SceneTree& tree, Platform& platform);

    // Stop once the tree's game time reaches this many seconds (< 0: never).
    double maxSeconds = -1;
    // Called after each frame has been drawn and presented (screenshots).
    std::function<void(SceneTree&)> afterFrame;

    // One frame that `elapsedSeconds` of real time have passed before, without
    // waiting: events, viewport, tree, present, afterFrame. Returns false when
    // the loop should end (the tree quits or the time limit is reached).
    bool frame(double elapsedSeconds);
    // Waits for the platform's next frame and runs it. Returns false when the
    // loop should end.
    bool step();
    // Frames until the tree quits or the time limit; returns the exit code.
    int run();

private:
    bool finished() const;

    SceneTree& tree_;
    Platform& platform_;
};

} // namespace engine
