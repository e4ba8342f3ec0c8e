#pragma once
// CanvasLayer: a node whose descendants are drawn in screen space, on top of
// lower layers, not moved by the camera. The world (every node outside any
// layer) is layer 0; the GUI and end screens sit on higher ones.

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/scene/node_kinds.h"

namespace engine {

class CanvasLayer : public Node {
public:
    CanvasLayer() : CanvasLayer("CanvasLayer") {}
    explicit CanvasLayer(std::string name, int layerIndex = 1) : Node(std::move(name)), layer(layerIndex) {
        addKind(KIND_CANVAS_LAYER);
    }

    int layer = 1;
    Vector2 offset;
    float rotation = 0;
    Vector2 scale{1, 1};
    bool visible = true;

    Transform2D transform() const { return Transform2D::fromTRS(offset, rotation, scale); }

    // "layer", "offset" (and components), "scale" (and components), "rotation", "visible".
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;
};

// The CanvasLayer a node draws in (nullptr: the world).
CanvasLayer* canvasLayerOf(const Node* node);

} // namespace engine
