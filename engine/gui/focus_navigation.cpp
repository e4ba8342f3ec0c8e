/*
 * Turns a direction into a change of focus by gathering the qualifying controls from the scene
 * tree and scoring them by the centres of their viewport rectangles. The focus itself lives in
 * GuiInput's state for the tree; nothing is kept here, so each call walks the tree again. Moving
 * and pressing share one test of what qualifies, so a button hidden or disabled after it got the
 * focus is not pressed.
 */
#include "engine/gui/focus_navigation.h"

#include "engine/gui/base_button.h"
#include "engine/gui/control.h"
#include "engine/gui/gui_input.h"
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

bool isCandidate(const Control& control) {
    if (!control.focusable() || !control.isVisibleInTree() || control.mouseFilter == MouseFilter::IGNORE) {
        return false;
    }
    const auto* button = dynamic_cast<const BaseButton*>(&control);
    return button == nullptr || !button->isDisabled();
}

// The scope counts as under itself, since the walk starts at the node. A null scope matches
// nothing here, so callers test for it first.
bool isUnder(const Node* node, const Control* scope) {
    for (const Node* at = node; at != nullptr; at = at->getParent()) {
        if (at == scope) {
            return true;
        }
    }
    return false;
}

void collect(Node* node, const Control* scope, std::vector<Control*>& out) {
    if (auto* control = dynamic_cast<Control*>(node)) {
        if (isCandidate(*control) && (scope == nullptr || isUnder(control, scope))) {
            out.push_back(control);
        }
    }
    // The walk goes on below a control that does not qualify: a panel without focus may hold
    // buttons.
    for (Node* child : node->getChildren()) {
        collect(child, scope, out);
    }
}

Vector2 centreOf(const Control& control) {
    const Rect2 r = control.getGlobalRect();
    return r.position + r.size / 2.0f;
}

} // namespace

std::vector<Control*> FocusNavigation::candidates(SceneTree& tree, const Control* scope) {
    std::vector<Control*> out;
    collect(tree.root(), scope, out);
    return out;
}

Control* FocusNavigation::move(SceneTree& tree, Vector2 direction, const Control* scope) {
    const std::vector<Control*> all = candidates(tree, scope);
    if (all.empty()) {
        return nullptr;
    }
    Control* from = GuiInput::focused(tree);
    // A focus outside the scope, or on a control that no longer qualifies, counts as none.
    if (from == nullptr || std::find(all.begin(), all.end(), from) == all.end()) {
        Control* first = *std::min_element(all.begin(), all.end(), [](const Control* a, const Control* b) {
            const Vector2 ca = centreOf(*a);
            const Vector2 cb = centreOf(*b);
            // The x only breaks exact ties: a centre at (300, 40) comes before one at (10, 41).
            return ca.y != cb.y ? ca.y < cb.y : ca.x < cb.x;
        });
        GuiInput::setFocus(tree, first);
        return first;
    }
    const Vector2 origin = centreOf(*from);
    Control* best = nullptr;
    float bestCost = std::numeric_limits<float>::infinity();
    for (Control* control : all) {
        if (control == from) {
            continue;
        }
        const Vector2 d = centreOf(*control) - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 0.5f) {
            continue;
        }
        const float sideways = std::abs(d.x * direction.y - d.y * direction.x);
        // Moving down (0, 1), a centre offset by (0, 100) costs 100, while one at (40, 30) costs
        // 30 + 2 * 40 = 110, so the one straight below wins although it is further along.
        const float cost = along + 2 * sideways;
        if (cost < bestCost) {
            bestCost = cost;
            best = control;
        }
    }
    if (best != nullptr) {
        GuiInput::setFocus(tree, best);
        return best;
    }
    // Nothing lies that way: the focus stays put and does not wrap round.
    return from;
}

bool FocusNavigation::activateFocused(SceneTree& tree, const Control* scope) {
    Control* focused = GuiInput::focused(tree);
    auto* button = dynamic_cast<BaseButton*>(focused);
    if (button == nullptr || !isCandidate(*button) || (scope != nullptr && !isUnder(button, scope))) {
        return false;
    }
    button->activate();
    return true;
}

} // namespace engine
