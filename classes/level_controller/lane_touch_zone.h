#pragma once
// LaneTouchZone: an invisible area over the lower part of one half of the
// screen that presses its lane. Players expect to tap anywhere in a half,
// not only on the round lane button, so every finger that lands in the zone
// is handed to the lane's button: the button shows the press, raises the
// lane's action and emits its signals exactly as if it had been touched.
// The zone lies under the buttons and the HUD, which keep their presses.

#include "engine/core/node_ref.h"
#include "engine/gui/control.h"
#include "engine/gui/touch_button.h"

namespace tumblepaw {

class LaneTouchZone : public engine::Control {
public:
    explicit LaneTouchZone(std::string name) : engine::Control(std::move(name)) {}

    std::string_view kind() const override { return "LaneTouchZone"; }

    // The lane's button the zone's fingers go to.
    engine::NodeRef<engine::TouchButton> button;

    bool guiInput(const engine::InputEvent& event) override;
    void pointerCancelled(int finger) override;
};

} // namespace tumblepaw
