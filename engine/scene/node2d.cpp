/*
 * Works out what a 2D node inherits from the nodes above it and maps property names to its fields.
 * Position, tint, visibility and z are computed afresh on each call by climbing through
 * parentItem(), which ends at a CanvasLayer, so no result can go stale but a call costs more the
 * deeper the node sits. Names the property methods don't know go on to Node.
 */
#include "engine/scene/node2d.h"

#include "engine/scene/canvas_layer.h"

namespace engine {

namespace {

bool setVector(Vector2& slot, const Value& value) {
    if (const Vector2* v = std::get_if<Vector2>(&value)) {
        slot = *v;
        return true;
    }
    return false;
}

bool setColor(Color& slot, const Value& value) {
    if (const Color* c = std::get_if<Color>(&value)) {
        slot = *c;
        return true;
    }
    return false;
}

} // namespace

Node2D* Node2D::parentItem() const {
    for (Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (p->hasKind(KIND_CANVAS_LAYER)) {
            return nullptr;
        }
        if (p->hasKind(KIND_CANVAS_ITEM)) {
            // Plain nodes are stepped over. The cast relies on the kind bit alone, so only classes
            // derived from Node2D may add KIND_CANVAS_ITEM.
            return static_cast<Node2D*>(p);
        }
    }
    return nullptr;
}

Transform2D Node2D::globalTransform() const {
    Transform2D t = transform();
    for (const Node2D* p = parentItem(); p != nullptr; p = p->parentItem()) {
        // The parent goes on the left because it applies last: a child at (10, 0) under a parent
        // at (100, 0) scaled by 2 ends up at (120, 0).
        t = p->transform() * t;
    }
    return t;
}

void Node2D::setGlobalPosition(Vector2 at) {
    Node2D* p = parentItem();
    // Undoes the parent's global transform, so under a parent at (100, 0) scaled by 2 a target of
    // (120, 0) is stored as (10, 0).
    position = p == nullptr ? at : p->globalTransform().inverse().xform(at);
}

bool Node2D::isVisibleInTree() const {
    for (const Node2D* n = this; n != nullptr; n = n->parentItem()) {
        if (!n->visible) {
            return false;
        }
    }
    if (const CanvasLayer* layer = canvasLayerOf(this)) {
        return layer->visible;
    }
    return true;
}

Color Node2D::inheritedModulate() const {
    Color c = modulate;
    for (const Node2D* p = parentItem(); p != nullptr; p = p->parentItem()) {
        c = p->modulate * c;
    }
    return c;
}

int Node2D::effectiveZIndex() const {
    int z = zIndex;
    if (zAsRelative) {
        if (const Node2D* p = parentItem()) {
            // The climb ends at the first node with zAsRelative off: z 1 under such a parent with
            // z 2 gives 3, whatever lies above.
            z += p->effectiveZIndex();
        }
    }
    return z;
}

bool Node2D::setProperty(std::string_view name, const Value& value) {
    if (name == "position") {
        return setVector(position, value);
    }
    if (name == "scale") {
        return setVector(scale, value);
    }
    if (name == "modulate") {
        return setColor(modulate, value);
    }
    if (name == "self_modulate") {
        return setColor(selfModulate, value);
    }
    if (name == "rotation" || name == "rotation_degrees") {
        std::optional<double> d = valueAsDouble(value);
        // A bool is turned away even if valueAsDouble would accept it.
        if (!d || std::holds_alternative<bool>(value)) {
            return false;
        }
        rotation = static_cast<float>(name == "rotation" ? *d : *d * PI / 180.0);
        return true;
    }
    if (name == "visible") {
        if (const bool* b = std::get_if<bool>(&value)) {
            visible = *b;
            return true;
        }
        return false;
    }
    if (name == "z_index") {
        if (const double* d = std::get_if<double>(&value)) {
            // The cast drops the fraction toward zero: 2.9 becomes 2 and -1.5 becomes -1.
            zIndex = static_cast<int>(*d);
            return true;
        }
        return false;
    }
    return Node::setProperty(name, value);
}

std::optional<Value> Node2D::getProperty(std::string_view name) const {
    if (name == "position") {
        return position;
    }
    if (name == "scale") {
        return scale;
    }
    if (name == "modulate") {
        return modulate;
    }
    if (name == "self_modulate") {
        return selfModulate;
    }
    if (name == "rotation") {
        return static_cast<double>(rotation);
    }
    if (name == "rotation_degrees") {
        return rotation * 180.0 / PI;
    }
    if (name == "visible") {
        return visible;
    }
    if (name == "z_index") {
        return static_cast<double>(zIndex);
    }
    return Node::getProperty(name);
}

} // namespace engine
