#include "engine/scene/scene_renderer.h"

#include "engine/core/scene_tree.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node2d.h"
#include "engine/scene/screen_adjustment.h"

#include <algorithm>

namespace engine {

namespace {

struct Item {
    Node2D* node;
    int layer;
    int z;
    size_t order;
    const CanvasLayer* canvasLayer;
};

struct Walk {
    std::vector<Item> items;
    size_t order = 0;
};

// Walks the tree once, carrying the transform, tint, visibility and z of
// the nearest Node2D above, reset at each CanvasLayer.
void walk(Node* node, Walk& w, const Transform2D& parentXf, const Color& parentTint, int parentZ, int layer,
          const CanvasLayer* canvasLayer) {
    if (node->isCanvasLayer()) {
        auto* cl = static_cast<CanvasLayer*>(node);
        if (!cl->visible) {
            return;
        }
        for (int i = 0; i < cl->getChildCount(); ++i) {
            walk(cl->getChild(i), w, Transform2D(), Color(), 0, cl->layer, cl);
        }
        return;
    }
    Transform2D xf = parentXf;
    Color tint = parentTint;
    int z = parentZ;
    if (node->isCanvasItem()) {
        auto* item = static_cast<Node2D*>(node);
        if (!item->visible) {
            return;
        }
        xf = parentXf * item->transform();
        tint = parentTint * item->modulate;
        z = item->zAsRelative ? parentZ + item->zIndex : item->zIndex;
        item->setDrawState(xf, tint * item->selfModulate);
        w.items.push_back({item, layer, z, w.order++, canvasLayer});
    }
    for (int i = 0; i < node->getChildCount(); ++i) {
        walk(node->getChild(i), w, xf, tint, z, layer, canvasLayer);
    }
}

} // namespace

void SceneRenderer::renderFrame(SceneTree& tree, RenderDriver& driver, Canvas& canvas) {
    Walk w;
    walk(tree.root(), w, Transform2D(), Color(), 0, 0, nullptr);
    std::stable_sort(w.items.begin(), w.items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        return a.z < b.z;
    });

    Vector2 viewport = tree.viewportSize();
    Transform2D worldView;
    if (Camera2D* camera = tree.currentCamera()) {
        worldView = camera->viewTransform(viewport);
    }

    canvas.begin(&driver);
    const CanvasLayer* currentLayer = nullptr;
    canvas.setViewTransform(worldView);
    for (const Item& item : w.items) {
        if (item.canvasLayer != currentLayer) {
            currentLayer = item.canvasLayer;
            canvas.setViewTransform(currentLayer == nullptr ? worldView : currentLayer->transform());
        }
        item.node->draw(canvas);
    }

    driver.beginFrame(viewport, tree.clearColor);
    driver.submit(canvas);
    driver.endFrame(activeAdjustment(tree));
}

ScreenAdjustmentState SceneRenderer::activeAdjustment(const SceneTree& tree) {
    for (Node* n : tree.getNodesInGroup(ScreenAdjustment::GROUP)) {
        if (auto* adj = dynamic_cast<ScreenAdjustment*>(n); adj != nullptr && adj->enabled) {
            return adj->state();
        }
    }
    return {};
}

} // namespace engine
