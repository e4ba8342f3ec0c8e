#pragma once
// BaseButton: what every button shares: the press (a press inside, then a
// release inside, emits `pressed`; a release outside cancels), the disabled
// state, an optional toggle, and the look it is in (normal, hovered,
// pressed, disabled; focus is drawn over the others).

#include "engine/core/signal.h"
#include "engine/gui/control.h"

namespace engine {

class BaseButton : public Control {
public:
    enum class DrawMode { NORMAL, HOVER, PRESSED, DISABLED };
    enum class ActionMode { BUTTON_PRESS, BUTTON_RELEASE };

    BaseButton() : BaseButton("BaseButton") {}
    explicit BaseButton(std::string name) : Control(std::move(name)) {}

    std::string_view kind() const override { return "BaseButton"; }

    bool isDisabled() const { return disabled_; }
    void setDisabled(bool disabled);
    // A toggle button stays down after a press until pressed again.
    bool toggleMode = false;
    bool isPressed() const { return toggled_; }
    // Sets the toggle state; emits `toggled` when it changes and `emit` is on.
    void setPressed(bool pressed, bool emit = true);
    // When `pressed` fires: on the release (default) or on the press.
    ActionMode actionMode = ActionMode::BUTTON_RELEASE;

    // The look to draw now.
    DrawMode drawMode() const;
    // Held down by a finger (or the mouse) right now.
    bool isBeingPressed() const { return holding_ && pointerInside_; }
    // Fires as a press and release on it would (a controller's or the
    // keyboard's confirm on the focused button); nothing while disabled.
    void activate();

    Signal<> pressed;
    Signal<> buttonDown;
    Signal<> buttonUp;
    Signal<bool> toggled;

    bool guiInput(const InputEvent& event) override;
    void pointerCancelled(int finger) override;
    bool focusable() const override { return true; }
    void hoverChanged(bool hovered) override { hovered_ = hovered; }

protected:
    // Runs when the button fires, before `pressed` is emitted.
    virtual void onPressed() {}

private:
    void fire();

    bool disabled_ = false;
    bool toggled_ = false;
    bool holding_ = false;
    bool pointerInside_ = false;
    bool hovered_ = false;
    int finger_ = -1;
};

} // namespace engine
