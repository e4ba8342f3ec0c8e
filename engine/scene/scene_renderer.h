#pragma once
// SceneRenderer: draws a tree's frame. It walks the tree once, works out each
// Node2D's global transform, tint, visibility, canvas layer and z, sorts
// into drawing order (layer, then z, then tree order), and records each
// node's draw() on the canvas with the camera's view for the world and the
// layer's transform for layers. The same walk finds the screen adjustment.
// The SceneTree owns one and calls it every frame a driver is set.
//
// It runs every rendered frame, so it keeps its buffers (the drawing list
// and the canvas's commands) from frame to frame instead of allocating them.

#include "engine/scene/canvas.h"

#include <cstddef>
#include <vector>

namespace engine {

class CanvasLayer;
class Node;
class Node2D;
class SceneTree;
class ScreenAdjustment;

class SceneRenderer {
public:
    // Draws one frame of `tree` through `driver`.
    void renderFrame(SceneTree& tree, RenderDriver& driver);
    // The canvas of the last frame.
    const Canvas& canvas() const { return canvas_; }

    // The adjustment of the first enabled ScreenAdjustment (disabled state if none).
    static ScreenAdjustmentState activeAdjustment(const SceneTree& tree);

private:
    struct Item {
        Node2D* node = nullptr;
        int layer = 0;
        int z = 0;
        // Index of its (layer, z) pair in keys_.
        std::size_t key = 0;
        const CanvasLayer* canvasLayer = nullptr;
    };

    void walk(Node* node, const Transform2D& parentXf, const Color& parentTint, int parentZ, int layer,
              const CanvasLayer* canvasLayer);
    // Notes `node` when it is the frame's screen adjustment.
    void checkAdjustment(Node* node);
    // A hidden subtree draws nothing but may still hold the adjustment.
    void findAdjustment(Node* node);
    void addItem(Node2D* node, int layer, int z, const CanvasLayer* canvasLayer);
    std::size_t keyOf(int layer, int z);
    void sortItems();

    // One (layer, z) pair of the frame; while sorting, its count of items
    // and then where they start.
    struct Key {
        int layer = 0;
        int z = 0;
        std::size_t start = 0;
    };

    std::vector<Item> items_;
    std::vector<Item> sorted_;
    std::vector<Key> keys_;
    std::vector<std::size_t> keyOrder_;
    std::size_t lastKey_ = 0;
    // Whether some item comes before one it must be drawn under.
    bool outOfOrder_ = false;
    // The first enabled screen adjustment met in tree order this frame.
    const ScreenAdjustment* adjustment_ = nullptr;
    Canvas canvas_;
};

} // namespace engine
