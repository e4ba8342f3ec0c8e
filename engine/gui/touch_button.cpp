/*
 * Turns pointer events into one held button. guiInput feeds press and release, which keep the set
 * of fingers that are down; the input action and the signals change just when that set turns from
 * empty to non-empty or back. process and exitTree go through releaseAll, so a hidden or removed
 * button does not leave its action held.
 */
#include "engine/gui/touch_button.h"

#include "engine/scene/canvas.h"
#include "engine/servers/servers.h"

namespace engine {

TouchButton::TouchButton(std::string name) : Control(std::move(name)) {}

Vector2 TouchButton::getMinimumSize() const {
    return textureNormal.size();
}

void TouchButton::press(int finger, double time) {
    bool first = fingers_.empty();
    // The insert runs even when another finger is down, so that finger is still counted: with 0
    // held, 1 joins the set silently, and a repeated down of 0 changes nothing.
    if (!fingers_.insert(finger).second || !first) {
        return;
    }
    if (!action.empty()) {
        servers().input.actionPress(action, time);
    }
    pressed.emit();
}

void TouchButton::release(int finger, double time) {
    // The erase comes first: of fingers 0 and 1, lifting 0 leaves one and stops here, lifting 1
    // goes on. A finger that never pressed this button is ignored.
    if (fingers_.erase(finger) == 0 || !fingers_.empty()) {
        return;
    }
    if (!action.empty()) {
        servers().input.actionRelease(action, time);
    }
    released.emit();
}

void TouchButton::releaseAll() {
    if (fingers_.empty()) {
        return;
    }
    // Emptied before the signal, so a handler sees isPressed() false and a nested releaseAll
    // returns at once.
    fingers_.clear();
    if (!action.empty()) {
        servers().input.actionRelease(action);
    }
    released.emit();
}

bool TouchButton::guiInput(const InputEvent& event) {
    switch (event.type) {
    case InputEvent::Type::POINTER_DOWN:
        // The finger's own moment, so the level judges the press where it
        // happened (0, the time of a made-up event, reads as "now").
        press(event.finger, event.time > 0 ? event.time : InputServer::UNTIMED);
        return true;
    case InputEvent::Type::POINTER_UP:
        release(event.finger, event.time > 0 ? event.time : InputServer::UNTIMED);
        return true;
    case InputEvent::Type::POINTER_MOTION:
        // Motion is consumed just for a finger that pressed here.
        return fingers_.contains(event.finger);
    default:
        return false;
    }
}

void TouchButton::pointerCancelled(int finger) {
    release(finger);
}

void TouchButton::process(double delta) {
    Control::process(delta);
    if (!fingers_.empty() && !isVisibleInTree()) {
        releaseAll();
    }
}

void TouchButton::exitTree() {
    releaseAll();
    Control::exitTree();
}

void TouchButton::drawControl(Canvas& canvas) {
    // Without a pressed image the normal one is drawn in both states.
    const Texture& tex = isPressed() && texturePressed ? texturePressed : textureNormal;
    if (tex) {
        canvas.drawTexture(tex, {{0, 0}, getSize()}, std::nullopt, drawModulate(), drawTransform());
    }
}

} // namespace engine
