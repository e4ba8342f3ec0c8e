/*
 * Forwards touches to the lane's button; without a button, input is reported as unhandled and a
 * cancelled finger is ignored.
 */
#include "classes/level_controller/lane_touch_zone.h"

namespace tumblepaw {

bool LaneTouchZone::guiInput(const engine::InputEvent& event) {
    engine::TouchButton* target = button.get();
    return target != nullptr && target->guiInput(event);
}

void LaneTouchZone::pointerCancelled(int finger) {
    if (engine::TouchButton* target = button.get()) {
        target->pointerCancelled(finger);
    }
}

} // namespace tumblepaw
