#pragma once
// FocusNavigation: moving the focus between the buttons on screen without a
// pointer, for a game controller's d-pad or the arrow keys, and pressing
// the focused one. The focused button wears its theme's focus look.
//
// The candidates are the focusable controls that are visible, take pointer
// input and are not disabled buttons. A move goes to the nearest candidate
// whose centre lies in that direction, a sideways step counting double, so
// a column of buttons is walked in order; with nothing focused yet, any
// move focuses the candidate nearest the top left.

#include "engine/core/math.h"

#include <vector>

namespace engine {

class Control;
class SceneTree;

class FocusNavigation {
public:
    // The candidates under `scope` (the whole tree when nullptr).
    static std::vector<Control*> candidates(SceneTree& tree, const Control* scope = nullptr);
    // Moves the focus one step in `direction` ((0,-1) up, (1,0) right, ...)
    // among the candidates under `scope`; returns the control focused now
    // (nullptr: there is none).
    static Control* move(SceneTree& tree, Vector2 direction, const Control* scope = nullptr);
    // Presses the focused control when it is a candidate button under
    // `scope`; true when it was pressed.
    static bool activateFocused(SceneTree& tree, const Control* scope = nullptr);
};

} // namespace engine
