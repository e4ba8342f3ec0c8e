/*
 * Finds the layer a node sits under, and exposes a layer's fields as named properties. Each name
 * handled here accepts one value type; other names go on to Node.
 */
#include "engine/scene/canvas_layer.h"

namespace engine {

CanvasLayer* canvasLayerOf(const Node* node) {
    // The search starts at the parent, so a layer is not its own answer, and the nearest of nested
    // layers wins. The node must not be null.
    for (Node* p = node->getParent(); p != nullptr; p = p->getParent()) {
        if (p->hasKind(KIND_CANVAS_LAYER)) {
            return static_cast<CanvasLayer*>(p);
        }
    }
    return nullptr;
}

bool CanvasLayer::setProperty(std::string_view name, const Value& value) {
    if (name == "offset" || name == "scale") {
        if (const Vector2* v = std::get_if<Vector2>(&value)) {
            (name == "offset" ? offset : scale) = *v;
            return true;
        }
        // A wrong type leaves the field unchanged and does not fall through to Node.
        return false;
    }
    if (name == "layer" || name == "rotation") {
        if (const double* d = std::get_if<double>(&value)) {
            if (name == "layer") {
                // Numbers arrive as double and the cast drops the fraction: 2.9 gives layer 2,
                // -2.9 gives -2.
                layer = static_cast<int>(*d);
            } else {
                rotation = static_cast<float>(*d);
            }
            return true;
        }
        return false;
    }
    if (name == "visible") {
        if (const bool* b = std::get_if<bool>(&value)) {
            visible = *b;
            return true;
        }
        return false;
    }
    return Node::setProperty(name, value);
}

std::optional<Value> CanvasLayer::getProperty(std::string_view name) const {
    if (name == "offset") {
        return offset;
    }
    if (name == "scale") {
        return scale;
    }
    if (name == "layer") {
        // Widened to double, so the value read can be passed back to setProperty.
        return static_cast<double>(layer);
    }
    if (name == "rotation") {
        return static_cast<double>(rotation);
    }
    if (name == "visible") {
        return visible;
    }
    return Node::getProperty(name);
}

} // namespace engine
