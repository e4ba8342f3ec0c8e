#pragma once
// SceneRenderer: draws a tree's frame. It walks the tree once, works out each
// Node2D's global transform, tint, visibility, canvas layer and z, sorts
// into drawing order (layer, then z, then tree order), and records each
// node's draw() on the canvas with the camera's view for the world and the
// layer's transform for layers. The SceneTree calls it when a driver is set.

#include "engine/scene/canvas.h"

namespace engine {

class SceneTree;

class SceneRenderer {
public:
    // Draws one frame of `tree` through `driver`.
    static void renderFrame(SceneTree& tree, RenderDriver& driver, Canvas& canvas);
    // The adjustment of the first enabled ScreenAdjustment (disabled state if none).
    static ScreenAdjustmentState activeAdjustment(const SceneTree& tree);
};

} // namespace engine
