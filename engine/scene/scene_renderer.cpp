/*
 * Turns the node tree into a sorted list of draw calls and sends it to the driver. renderFrame()
 * clears the per-frame state, walk() fills items_ in tree order and stores each drawn node's
 * transform and tint on it, sortItems() reorders the list only when addItem() saw it go backwards,
 * and the draw() calls are then recorded on canvas_ before the driver gets it. items_ holds bare
 * pointers, so no listed node may be freed while the list is being drawn.
 */
#include "engine/scene/scene_renderer.h"

#include "engine/scene/camera2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/screen_adjustment.h"

#include <algorithm>

namespace engine {

void SceneRenderer::checkAdjustment(Node* node) {
    if (adjustment_ != nullptr || !node->hasKind(KIND_SCREEN_ADJUSTMENT)) {
        return;
    }
    auto* adj = static_cast<const ScreenAdjustment*>(node);
    // Membership of the group is what makes it count, as for activeAdjustment().
    if (adj->enabled && node->isInGroup(ScreenAdjustment::GROUP)) {
        adjustment_ = adj;
    }
}

void SceneRenderer::findAdjustment(Node* node) {
    checkAdjustment(node);
    for (int i = 0, n = node->getChildCount(); i < n && adjustment_ == nullptr; ++i) {
        findAdjustment(node->getChild(i));
    }
}

// Walks the tree once, carrying the transform, tint, visibility and z of
// the nearest Node2D above, reset at each CanvasLayer.
void SceneRenderer::walk(Node* node, const Transform2D& parentXf, const Color& parentTint, int parentZ,
                         int layer, const CanvasLayer* canvasLayer) {
    // Comes before the visibility tests so that a hidden node can itself be the adjustment.
    checkAdjustment(node);
    const int childCount = node->getChildCount();
    if (node->hasKind(KIND_CANVAS_LAYER)) {
        auto* cl = static_cast<CanvasLayer*>(node);
        if (!cl->visible) {
            if (adjustment_ == nullptr) {
                findAdjustment(node);
            }
            return;
        }
        const Transform2D identity;
        const Color white;
        for (int i = 0; i < childCount; ++i) {
            // A layer nested in another takes its own number and transform alone; nothing is added
            // from the outer one.
            walk(cl->getChild(i), identity, white, 0, cl->layer, cl);
        }
        return;
    }
    if (!node->hasKind(KIND_CANVAS_ITEM)) {
        // A plain node passes its parent's state straight through.
        for (int i = 0; i < childCount; ++i) {
            walk(node->getChild(i), parentXf, parentTint, parentZ, layer, canvasLayer);
        }
        return;
    }
    auto* item = static_cast<Node2D*>(node);
    if (!item->visible) {
        if (adjustment_ == nullptr) {
            findAdjustment(node);
        }
        return;
    }
    const Transform2D xf = parentXf * item->transform();
    const Color tint = parentTint * item->modulate;
    const int z = item->zAsRelative ? parentZ + item->zIndex : item->zIndex;
    // selfModulate goes into the draw state only; the children are handed `tint` without it.
    item->setDrawState(xf, tint * item->selfModulate);
    // Added before its children, so at equal layer and z a parent is drawn beneath them.
    addItem(item, layer, z, canvasLayer);
    for (int i = 0; i < childCount; ++i) {
        walk(node->getChild(i), xf, tint, z, layer, canvasLayer);
    }
}

std::size_t SceneRenderer::keyOf(int layer, int z) {
    // Neighbours in the tree nearly always share their pair.
    if (lastKey_ < keys_.size() && keys_[lastKey_].layer == layer && keys_[lastKey_].z == z) {
        return lastKey_;
    }
    auto found =
        std::find_if(keys_.begin(), keys_.end(), [&](const Key& k) { return k.layer == layer && k.z == z; });
    if (found == keys_.end()) {
        keys_.push_back({layer, z, 0});
        found = keys_.end() - 1;
    }
    lastKey_ = static_cast<std::size_t>(found - keys_.begin());
    return lastKey_;
}

void SceneRenderer::addItem(Node2D* node, int layer, int z, const CanvasLayer* canvasLayer) {
    if (!items_.empty()) {
        const Item& last = items_.back();
        // Comparing neighbours is enough: if no item ranks below the one just before it, the whole
        // list is in order.
        if (layer < last.layer || (layer == last.layer && z < last.z)) {
            outOfOrder_ = true;
        }
    }
    items_.push_back({node, layer, z, keyOf(layer, z), canvasLayer});
}

void SceneRenderer::sortItems() {
    // A frame whose layers and z values already follow tree order needs nothing.
    if (!outOfOrder_) {
        return;
    }
    // A frame has hundreds of items but only a handful of distinct (layer,
    // z) pairs: a counting sort over those pairs keeps tree order within
    // each and runs in one pass over the items, into a kept buffer.
    for (const Item& item : items_) {
        ++keys_[item.key].start;
    }
    keyOrder_.resize(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        keyOrder_[i] = i;
    }
    std::sort(keyOrder_.begin(), keyOrder_.end(), [this](std::size_t a, std::size_t b) {
        const Key& ka = keys_[a];
        const Key& kb = keys_[b];
        return ka.layer != kb.layer ? ka.layer < kb.layer : ka.z < kb.z;
    });
    std::size_t start = 0;
    for (std::size_t index : keyOrder_) {
        std::size_t count = keys_[index].start;
        // Counts become first slots: two items at z 0 and one at z 1 give starts 0 and 2, so a
        // tree order of z 0, 1, 0 lands in slots 0, 2, 1.
        keys_[index].start = start;
        start += count;
    }
    sorted_.resize(items_.size());
    for (const Item& item : items_) {
        // Moves the key on to its next slot. Afterwards `start` is neither a count nor a first
        // slot, so keys_ must be rebuilt before another sort.
        sorted_[keys_[item.key].start++] = item;
    }
    items_.swap(sorted_);
}

void SceneRenderer::renderFrame(SceneTree& tree, RenderDriver& driver) {
    items_.clear();
    keys_.clear();
    lastKey_ = 0;
    outOfOrder_ = false;
    adjustment_ = nullptr;
    walk(tree.root(), Transform2D(), Color(), 0, 0, nullptr);
    sortItems();

    Vector2 viewport = tree.viewportSize();
    Transform2D worldView;
    if (Camera2D* camera = tree.currentCamera()) {
        worldView = camera->viewTransform(viewport);
    }

    canvas_.begin(&driver);
    const CanvasLayer* currentLayer = nullptr;
    // The loop begins with the world as its current layer and sets a view only on a change, so the
    // world's view must be in place first.
    canvas_.setViewTransform(worldView);
    for (const Item& item : items_) {
        // Compares the layer itself, not its number, as two layers may share a number yet have
        // different transforms.
        if (item.canvasLayer != currentLayer) {
            currentLayer = item.canvasLayer;
            canvas_.setViewTransform(currentLayer == nullptr ? worldView : currentLayer->transform());
        }
        item.node->draw(canvas_);
    }

    driver.beginFrame(viewport, tree.clearColor);
    driver.submit(canvas_);
    driver.endFrame(adjustment_ != nullptr ? adjustment_->state() : ScreenAdjustmentState{});
}

ScreenAdjustmentState SceneRenderer::activeAdjustment(const SceneTree& tree) {
    for (Node* n : tree.getNodesInGroup(ScreenAdjustment::GROUP)) {
        // The group may hold nodes of other types, which the cast filters out.
        if (auto* adj = dynamic_cast<ScreenAdjustment*>(n); adj != nullptr && adj->enabled) {
            return adj->state();
        }
    }
    return {};
}

} // namespace engine
