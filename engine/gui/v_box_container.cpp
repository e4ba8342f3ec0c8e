/*
 * Stacks the visible child controls in a column: getMinimumSize measures it, and sortChildren uses
 * that height to find where the column starts. Sorting runs again on each processed frame while
 * the box is visible in the tree, so a child that changes size needs no notification.
 */
#include "engine/gui/v_box_container.h"

#include <cmath>

namespace engine {

namespace {

// Measuring and placing share this filter, so a hidden child takes neither height nor a gap.
template <class F> void eachChild(const Node& node, F&& f) {
    for (Node* child : node.getChildren()) {
        if (auto* c = dynamic_cast<Control*>(child); c != nullptr && c->visible) {
            f(*c);
        }
    }
}

} // namespace

Vector2 VBoxContainer::getMinimumSize() const {
    float sep = static_cast<float>(getConstant("separation"));
    Vector2 total;
    int count = 0;
    eachChild(*this, [&](Control& c) {
        Vector2 m = c.getCombinedMinimumSize();
        total.x = std::max(total.x, m.x);
        total.y += m.y;
        ++count;
    });
    if (count > 1) {
        // Gaps lie between children: heights 10, 20 and 30 with separation 4 give 60 + 8 = 68.
        total.y += sep * static_cast<float>(count - 1);
    }
    return total;
}

void VBoxContainer::sortChildren() {
    float sep = static_cast<float>(getConstant("separation"));
    Vector2 size = getSize();
    float used = getMinimumSize().y;
    // In a box 100 high, a column of 68 starts at 0, 16 or 32. A column taller than the box starts
    // at a negative y for CENTER and END.
    float y = alignment == Alignment::BEGIN    ? 0
              : alignment == Alignment::CENTER ? std::floor((size.y - used) / 2)
                                               : size.y - used;
    eachChild(*this, [&](Control& c) {
        // The width first: a wrapped text's height follows from it.
        c.setSize({size.x, 0});
        float h = c.getCombinedMinimumSize().y;
        c.position = {0, y};
        c.setSize({size.x, h});
        y += h + sep;
    });
}

void VBoxContainer::process(double delta) {
    Control::process(delta);
    // A hidden box (a closed menu) is laid out again on its first frame shown.
    if (isVisibleInTree()) {
        sortChildren();
    }
}

} // namespace engine
