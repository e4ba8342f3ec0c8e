/*
 * Ties a camera node to the tree's one current-camera slot and builds the transform from world to
 * viewport.
 */
#include "engine/scene/camera2d.h"

#include "engine/scene/scene_tree.h"

namespace engine {

// Outside a tree just the flag is set, and enterTree claims the slot later.
void Camera2D::makeCurrent() {
    current = true;
    if (SceneTree* tree = getTree()) {
        tree->setCurrentCamera(this);
    }
}

bool Camera2D::isCurrent() const {
    return getTree() != nullptr && getTree()->currentCamera() == this;
}

void Camera2D::enterTree() {
    if (current) {
        getTree()->setCurrentCamera(this);
    }
}

void Camera2D::exitTree() {
    // Another camera may hold the slot by now, and it must keep it. The `current` flag stays set,
    // so entering again reclaims the slot.
    if (getTree()->currentCamera() == this) {
        getTree()->setCurrentCamera(nullptr);
    }
}

// Applied right to left: for a 1920 by 1080 viewport, zoom 2 and centre (100, 50), world (110, 50)
// becomes (10, 0), (20, 0), then (980, 540).
Transform2D Camera2D::viewTransform(Vector2 viewportSize) const {
    // Screen = (world - centre) * zoom + half the viewport.
    return Transform2D::translation(viewportSize * 0.5f) * Transform2D::scaling(zoom) *
           Transform2D::translation(-screenCenter());
}

bool Camera2D::setProperty(std::string_view name, const Value& value) {
    if (name == "zoom" || name == "offset") {
        if (const Vector2* v = std::get_if<Vector2>(&value)) {
            (name == "zoom" ? zoom : offset) = *v;
            return true;
        }
        return false;
    }
    return Node2D::setProperty(name, value);
}

std::optional<Value> Camera2D::getProperty(std::string_view name) const {
    if (name == "zoom") {
        return zoom;
    }
    if (name == "offset") {
        return offset;
    }
    return Node2D::getProperty(name);
}

} // namespace engine
