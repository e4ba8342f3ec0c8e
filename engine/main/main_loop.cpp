/*
 * Runs a scene tree on a platform. The constructor gives the tree the platform's driver, size and
 * step cap; run then hands frame to the platform as a callback, and its false return ends the
 * loop.
 */
#include "engine/main/main_loop.h"

#include "engine/main/platform.h"
#include "engine/scene/canvas.h"
#include "engine/scene/scene_tree.h"

namespace engine {

MainLoop::MainLoop(SceneTree& tree, Platform& platform) : tree_(tree), platform_(platform) {
    tree_.setRenderDriver(&platform_.renderDriver());
    tree_.setViewportSize(platform_.viewportSize());
    tree_.setMaxStepsPerFrame(platform_.maxStepsPerFrame());
}

bool MainLoop::finished() const {
    // The 1e-9 absorbs rounding in summed frame times: with a limit of 1, a time of 0.9999999999
    // counts as reached.
    return tree_.isQuitting() || (maxSeconds >= 0 && tree_.time() >= maxSeconds - 1e-9);
}

bool MainLoop::frame(double elapsedSeconds) {
    if (finished()) {
        return false;
    }
    if (beforeFrame) {
        beforeFrame(tree_, elapsedSeconds);
    }
    platform_.pollEvents(tree_);
    // Size and clock are set after polling and before iterate, so the frame runs with current
    // values.
    tree_.setViewportSize(platform_.viewportSize());
    tree_.setFrameClock(platform_.eventClock());
    tree_.iterate(elapsedSeconds);
    platform_.present();
    if (afterFrame) {
        afterFrame(tree_);
    }
    // Asked again because the iteration or afterFrame may have ended the game.
    return !finished();
}

int MainLoop::run() {
    // A tree that quit before the first frame (or a limit of 0 s) runs none.
    if (!finished()) {
        platform_.runFrames([this](double elapsedSeconds) { return frame(elapsedSeconds); });
    }
    return tree_.exitCode();
}

} // namespace engine
