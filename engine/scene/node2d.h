#pragma once
// Node2D: a node placed and drawn in 2D. Position, rotation (radians) and
// scale (negative mirrors) compose down the tree into the global transform;
// `modulate` (tint, with `a` the opacity) multiplies down the tree too, while
// `selfModulate` tints only this node. A hidden node hides its subtree.
//
// Plain Node parents are passed through: a Node2D below a Node below a
// Node2D still moves and tints with the upper Node2D. A CanvasLayer starts
// a fresh space: transforms and tints above it do not reach below it.

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/scene/node_kinds.h"

namespace engine {

class Canvas;

class Node2D : public Node {
public:
    Node2D() : Node2D("Node2D") {}
    explicit Node2D(std::string name) : Node(std::move(name)) { addKind(KIND_CANVAS_ITEM); }

    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
    Color modulate;
    Color selfModulate;
    bool visible = true;
    // Drawing order within the canvas layer: higher on top; relative to the
    // parent's unless zAsRelative is off. Equal values keep tree order.
    int zIndex = 0;
    bool zAsRelative = true;

    void show() { visible = true; }
    void hide() { visible = false; }

    Transform2D transform() const { return Transform2D::fromTRS(position, rotation, scale); }
    // From local coordinates to the canvas (the world, or the CanvasLayer's space).
    Transform2D globalTransform() const;
    Vector2 globalPosition() const { return globalTransform().origin; }
    void setGlobalPosition(Vector2 at);
    // Visible itself and every Node2D above it up to the canvas.
    bool isVisibleInTree() const;
    // The product of `modulate` from the canvas down to this node.
    Color inheritedModulate() const;
    // What this node's own drawing is tinted with.
    Color drawColor() const { return inheritedModulate() * selfModulate; }
    // The z value drawing sorts by, with relative parents added in.
    int effectiveZIndex() const;
    // The nearest Node2D ancestor inside the same canvas (nullptr: none).
    Node2D* parentItem() const;

    // Draws the node itself (children draw themselves), called by the
    // frame's renderer in drawing order. Pass drawTransform() (or any
    // transform from this node's space to the canvas) with each command; the
    // canvas puts the camera's or the layer's view in front of it.
    virtual void draw(Canvas& canvas) { (void)canvas; }
    // During draw: the global transform and the tint the renderer worked
    // out for this frame (the same as globalTransform() and drawColor()).
    const Transform2D& drawTransform() const { return drawTransform_; }
    const Color& drawModulate() const { return drawModulate_; }

    // "position", "position:x", "position:y", "rotation", "rotation_degrees",
    // "scale", "scale:x", "scale:y", "modulate", "modulate:r|g|b|a",
    // "self_modulate" (and components), "visible", "z_index".
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;

    // Used by the frame's renderer before draw().
    void setDrawState(const Transform2D& transform, const Color& tint) {
        drawTransform_ = transform;
        drawModulate_ = tint;
    }

private:
    Transform2D drawTransform_;
    Color drawModulate_;
};

} // namespace engine
