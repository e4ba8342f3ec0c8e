/*
 * Fits a pack's background to the viewport in ready() and passes a bounce on to the parallax
 * elements. The subclass supplies node paths and factors, and layOut() moves or stretches those
 * nodes in place.
 */
#include "classes/content_packs/background.h"

#include "classes/parallax_element/parallax_element.h"
#include "engine/scene/scene_tree.h"

#include <algorithm>

namespace tumblepaw {

double Background::layoutMargin(double width) {
    // At 948 px this gives (1684 - 948) / 2 = 368; from 1684 px up it is 0.
    return std::max(0.0, (LAYOUT_WIDTH - width) / 2.0);
}

void Background::doParallax() {
    engine::SceneTree* tree = getTree();
    if (tree == nullptr) {
        return;
    }
    // The group is looked up tree-wide, so elements outside this background bounce too.
    for (engine::Node* node : tree->getNodesInGroup(ParallaxElement::GROUP)) {
        if (auto* element = dynamic_cast<ParallaxElement*>(node)) {
            element->doParallax();
        }
    }
}

void Background::ready() {
    layOut(getTree()->viewportSize().x);
}

// Adds to the current positions and multiplies the current scale, so a second call would shift and
// stretch everything again.
void Background::layOut(float width) {
    // A narrower screen than the design moves the whole picture left.
    position.x += (width - DESIGN_WIDTH) / 2;

    const double margin = layoutMargin(width);
    for (const SidePair& pair : sidePairs()) {
        const auto inward = static_cast<float>(margin * pair.factor);
        auto* left = getNode<engine::Node2D>(pair.left);
        auto* right = getNode<engine::Node2D>(pair.right);
        const engine::Vector2 l = left->globalPosition();
        const engine::Vector2 r = right->globalPosition();
        left->setGlobalPosition({l.x + inward, l.y});
        right->setGlobalPosition({r.x - inward, r.y});
    }

    // Never below 1: narrower screens keep the full-size layers, while 2105 px gives 1.25.
    const float stretch = std::max(1.0f, width / LAYOUT_WIDTH);
    for (const char* path : fullWidthLayers()) {
        getNode<engine::Node2D>(path)->scale.x *= stretch;
    }
}

} // namespace tumblepaw
