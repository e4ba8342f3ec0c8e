#include "engine/core/main_loop.h"

#include "engine/core/platform.h"
#include "engine/core/scene_tree.h"
#include "engine/scene/canvas.h"

namespace engine {

MainLoop::MainLoop(SceneTree& tree, Platform& platform) : tree_(tree), platform_(platform) {
    tree_.setRenderDriver(&platform_.renderDriver());
    tree_.setViewportSize(platform_.viewportSize());
}

bool MainLoop::step() {
    if (tree_.isQuitting()) {
        return false;
    }
    if (maxSeconds >= 0 && tree_.time() >= maxSeconds - 1e-9) {
        return false;
    }
    double delta = platform_.nextFrame();
    platform_.pollEvents(tree_);
    tree_.setViewportSize(platform_.viewportSize());
    tree_.iterate(delta);
    platform_.present();
    if (afterFrame) {
        afterFrame(tree_);
    }
    if (tree_.isQuitting()) {
        return false;
    }
    return !(maxSeconds >= 0 && tree_.time() >= maxSeconds - 1e-9);
}

int MainLoop::run() {
    while (step()) {
    }
    return tree_.exitCode();
}

} // namespace engine
