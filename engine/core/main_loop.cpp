/*
 * Connects the tree to the platform's renderer and runs frames until the tree quits or its time is
 * up. step and run both go through frame, which takes input and viewport size before iterating, so
 * the tree works with current values.
 */
#include "engine/core/main_loop.h"

#include "engine/core/platform.h"
#include "engine/core/scene_tree.h"
#include "engine/scene/canvas.h"

namespace engine {

MainLoop::MainLoop(SceneTree& tree, Platform& platform) : tree_(tree), platform_(platform) {
    tree_.setRenderDriver(&platform_.renderDriver());
    tree_.setViewportSize(platform_.viewportSize());
}

bool MainLoop::finished() const {
    // The small slack absorbs rounding in summed time: ten additions of 0.1 fall just short of 1.
    return tree_.isQuitting() || (maxSeconds >= 0 && tree_.time() >= maxSeconds - 1e-9);
}

bool MainLoop::frame(double elapsedSeconds) {
    if (finished()) {
        return false;
    }
    platform_.pollEvents(tree_);
    tree_.setViewportSize(platform_.viewportSize());
    tree_.iterate(elapsedSeconds);
    platform_.present();
    if (afterFrame) {
        afterFrame(tree_);
    }
    // Tested again so that the frame which ends the loop reports it itself.
    return !finished();
}

bool MainLoop::step() {
    // Checked before waiting, so an ended loop does not wait for a frame.
    if (finished()) {
        return false;
    }
    return frame(platform_.nextFrame());
}

int MainLoop::run() {
    platform_.runFrames([this](double elapsedSeconds) { return frame(elapsedSeconds); });
    return tree_.exitCode();
}

} // namespace engine
