/*
 * Turns pointer events into button presses and works out the look that goes with them. guiInput
 * starts a hold on a pointer down, follows that one finger and ends the hold on its release; fire
 * is where both the pointer route and activate end up. The hold lives in holding_, pointerInside_
 * and finger_, which are reset together on release, cancel and disable, so no half-finished press
 * is left behind.
 */
#include "engine/gui/base_button.h"

namespace engine {

void BaseButton::setDisabled(bool disabled) {
    disabled_ = disabled;
    if (disabled) {
        // A press under way does not fire once the button is disabled.
        holding_ = false;
        pointerInside_ = false;
        finger_ = -1;
    }
}

void BaseButton::setPressed(bool on, bool emit) {
    // Setting the state it already has emits nothing, so a `toggled` handler that sets the same
    // state again does not loop.
    if (!toggleMode || toggled_ == on) {
        return;
    }
    toggled_ = on;
    if (emit) {
        toggled.emit(on);
    }
}

BaseButton::DrawMode BaseButton::drawMode() const {
    if (disabled_) {
        return DrawMode::DISABLED;
    }
    // While held, a toggle previews what a release would do: if it is on and the finger is inside,
    // true != true gives the raised look, and sliding out gives false != true, down again.
    bool down = holding_ ? pointerInside_ != toggled_ : toggled_;
    if (down) {
        return DrawMode::PRESSED;
    }
    return hovered_ ? DrawMode::HOVER : DrawMode::NORMAL;
}

void BaseButton::activate() {
    if (!disabled_) {
        fire();
    }
}

void BaseButton::fire() {
    if (toggleMode) {
        // The state flips before anything is told, so handlers of `toggled`, onPressed and
        // `pressed` read the new value.
        toggled_ = !toggled_;
        toggled.emit(toggled_);
    }
    onPressed();
    pressed.emit();
}

bool BaseButton::guiInput(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::POINTER_DOWN:
        if (disabled_) {
            // Taken, so nothing behind a disabled button gets it, but ignored.
            return false;
        }
        holding_ = true;
        pointerInside_ = true;
        finger_ = event.finger;
        buttonDown.emit();
        if (actionMode == ActionMode::BUTTON_PRESS) {
            fire();
        }
        return true;
    case InputEvent::Type::POINTER_MOTION:
        if (holding_ && event.finger == finger_) {
            pointerInside_ = hasPointLocal(event.position);
            return true;
        }
        return false;
    case InputEvent::Type::POINTER_UP: {
        if (!holding_ || event.finger != finger_) {
            return false;
        }
        bool inside = hasPointLocal(event.position);
        // The hold ends before the signals go out, so a handler that asks isBeingPressed gets
        // false.
        holding_ = false;
        pointerInside_ = false;
        finger_ = -1;
        buttonUp.emit();
        if (inside && !disabled_ && actionMode == ActionMode::BUTTON_RELEASE) {
            fire();
        }
        return true;
    }
    default:
        return false;
    }
}

void BaseButton::pointerCancelled(int finger) {
    if (finger == finger_) {
        holding_ = false;
        pointerInside_ = false;
        finger_ = -1;
    }
}

} // namespace engine
