#include "classes/level_controller/game_camera.h"

#include "classes/level_controller/level_controller.h"
#include "engine/core/scene_tree.h"
#include "engine/core/tween.h"

namespace tumblepaw {

void GameCamera::enterTree() {
    engine::Camera2D::enterTree();
    if (engine::SceneTree* tree = getTree()) {
        engine::Vector2 view = tree->viewportSize();
        position = {view.x / 2, view.y / 2};
    }
}

void GameCamera::ready() {
    if (tween_ == nullptr) {
        tween_ = addChild(std::make_unique<engine::Tween>("Tween"));
    }
}

void GameCamera::shortZoom() {
    pulse(0.97, 2);
}

void GameCamera::longZoom() {
    pulse(0.95, 4);
}

void GameCamera::pulse(double from, double ticks) {
    if (tween_ == nullptr) {
        return;
    }
    double duration = parentTickLength() * ticks;
    // A new pulse replaces one still running rather than fighting it.
    tween_->remove(this, "zoom:x");
    tween_->remove(this, "zoom:y");
    tween_->interpolateProperty(this, "zoom:x", from, 1.0, duration, engine::Trans::LINEAR,
                                engine::Ease::IN_OUT);
    tween_->interpolateProperty(this, "zoom:y", from, 1.0, duration, engine::Trans::LINEAR,
                                engine::Ease::IN_OUT);
    tween_->start();
}

double GameCamera::parentTickLength() const {
    if (auto* level = dynamic_cast<LevelController*>(getParent())) {
        return level->tickLength;
    }
    return 0;
}

} // namespace tumblepaw
