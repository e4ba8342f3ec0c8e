#include "classes/level_controller/game_camera.h"

#include "classes/level_controller/level_controller.h"
#include "engine/core/tween.h"
#include "engine/scene/scene_tree.h"

#include <algorithm>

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
    if (tween_ == nullptr || calm) {
        return;
    }
    double duration = parentTickLength() * ticks;
    // A new pulse replaces one still running rather than fighting it, and
    // starts from whichever view is closer, its own or the running one's:
    // a hit never pulls the view back out. It relaxes over its own length.
    const engine::Vector2 now = viewZoom();
    const double fromX = std::min(from, static_cast<double>(now.x));
    const double fromY = std::min(from, static_cast<double>(now.y));
    tween_->remove(this, "zoom:x");
    tween_->remove(this, "zoom:y");
    tween_->interpolateProperty(this, "zoom:x", fromX, 1.0, duration, engine::Trans::LINEAR,
                                engine::Ease::IN_OUT);
    tween_->interpolateProperty(this, "zoom:y", fromY, 1.0, duration, engine::Trans::LINEAR,
                                engine::Ease::IN_OUT);
    tween_->start();
}

engine::Vector2 GameCamera::viewZoom() const {
    return {zoom.x != 0 ? 1.0f / zoom.x : 0.0f, zoom.y != 0 ? 1.0f / zoom.y : 0.0f};
}

void GameCamera::setViewZoom(engine::Vector2 view) {
    // A view of no size would draw the world infinitely large: keep the last.
    if (view.x > 0) {
        zoom.x = 1.0f / view.x;
    }
    if (view.y > 0) {
        zoom.y = 1.0f / view.y;
    }
}

bool GameCamera::setProperty(std::string_view name, const engine::Value& value) {
    if (name == "zoom") {
        if (const auto* v = std::get_if<engine::Vector2>(&value)) {
            setViewZoom(*v);
            return true;
        }
        return false;
    }
    return engine::Camera2D::setProperty(name, value);
}

std::optional<engine::Value> GameCamera::getProperty(std::string_view name) const {
    if (name == "zoom") {
        return viewZoom();
    }
    return engine::Camera2D::getProperty(name);
}

double GameCamera::parentTickLength() const {
    if (auto* level = dynamic_cast<LevelController*>(getParent())) {
        return level->tickLength;
    }
    return 0;
}

} // namespace tumblepaw
