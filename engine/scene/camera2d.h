#pragma once
// Camera2D: the world's view. The camera's global position plus `offset`
// appears at the viewport's centre; `zoom` scales the world around that
// centre (1 normal, 0.5 everything drawn half size, i.e. zoomed out, 2
// twice the size). Nodes in CanvasLayers are not affected.

#include "engine/scene/node2d.h"

namespace engine {

class Camera2D : public Node2D {
public:
    Camera2D() : Node2D("Camera2D") {}
    explicit Camera2D(std::string name) : Node2D(std::move(name)) {}

    Vector2 zoom{1, 1};
    // Added to the position (screen shake moves this).
    Vector2 offset;

    // Becomes the tree's camera (now, or when it enters the tree).
    void makeCurrent();
    bool isCurrent() const;
    // Set before the camera enters the tree to make it current then.
    bool current = false;

    // The world point drawn at the viewport's centre.
    Vector2 screenCenter() const { return globalPosition() + offset; }
    // World to viewport pixels for a viewport of this size.
    Transform2D viewTransform(Vector2 viewportSize) const;

    void enterTree() override;
    void exitTree() override;
    // Adds "zoom", "zoom:x|y", "offset", "offset:x|y".
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;
};

} // namespace engine
