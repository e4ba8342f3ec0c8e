// The Controls screen: a lane's keys chosen by pressing them, kept across a
// restart, Escape cancelling, Reset; and the calm effects switch.

#include "main_menu_fixture.h"

#include "classes/global/setting_table.h"
#include "engine/gui/check_box.h"
#include "engine/gui/label.h"

#include <gtest/gtest.h>

namespace tumblepaw::testing {
namespace {

class Controls : public MenuFixture {
protected:
    void toControls() {
        tapAndSettle(at("Main/BtnSettings"));
        tapAndSettle(at("Settings/Card/BtnControls"));
        ASSERT_EQ(menu->currentScreen, "controls");
    }
    void key(const std::string& name) {
        tree->pushInputEvent(engine::InputEvent::keyDown(name));
        tree->pushInputEvent(engine::InputEvent::keyUp(name));
        frame();
    }
    std::string shown(const char* lane) const {
        return at<engine::Label>(std::string("Controls/Card/") + lane + "Keys")->getText();
    }
    // Whether a key, pressed and let go, presses the lane's action.
    bool presses(const std::string& keyName, const char* action) {
        engine::InputServer& input = engine::servers().input;
        input.keyDown(keyName);
        input.beginPhysicsStep();
        const bool pressed = input.isActionJustPressed(action);
        input.keyUp(keyName);
        input.beginPhysicsStep();
        return pressed;
    }
    void restart() {
        tree.reset();
        resetEngine();
        boot();
    }
};

TEST_F(Controls, ChosenKeysPressTheirLaneAtOnceAndAfterARestartUntilReset) {
    boot();
    toControls();
    EXPECT_EQ(shown("Left"), "A, F, Left");
    EXPECT_EQ(shown("Right"), "D, J, Right");
    EXPECT_FALSE(at("Controls/Card/Ask")->visible);

    tap(at("Controls/Card/BtnBindLeft"));
    EXPECT_TRUE(at("Controls/Card/Ask")->visible);
    key("Q");
    EXPECT_EQ(shown("Left"), "Q …");
    // The right lane's J moves to the left one.
    key("J");
    EXPECT_FALSE(at("Controls/Card/Ask")->visible);
    EXPECT_EQ(shown("Left"), "Q, J");
    EXPECT_EQ(shown("Right"), "D, Right");
    EXPECT_TRUE(presses("Q", "player_left"));
    EXPECT_TRUE(presses("J", "player_left"));
    EXPECT_FALSE(presses("A", "player_left"));
    EXPECT_FALSE(presses("J", "player_right"));
    EXPECT_TRUE(presses("D", "player_right"));
    // The keys chosen did not reach the rest of the menu: "T" on the main
    // screen would start the test track, here it is just a key.
    tap(at("Controls/Card/BtnBindRight"));
    key("T");
    key("Y");
    EXPECT_EQ(shown("Right"), "T, Y");
    EXPECT_EQ(director->lvlController.get(), nullptr);

    restart();
    EXPECT_TRUE(presses("Q", "player_left"));
    EXPECT_TRUE(presses("T", "player_right"));
    EXPECT_FALSE(presses("D", "player_right"));
    toControls();
    EXPECT_EQ(shown("Left"), "Q, J");
    EXPECT_EQ(shown("Right"), "T, Y");

    tap(at("Controls/Card/BtnReset"));
    EXPECT_EQ(shown("Left"), "A, F, Left");
    EXPECT_EQ(shown("Right"), "D, J, Right");
    EXPECT_TRUE(presses("A", "player_left"));
    EXPECT_TRUE(presses("J", "player_right"));
    EXPECT_FALSE(presses("Q", "player_left"));
    restart();
    EXPECT_TRUE(presses("Left", "player_left"));
    EXPECT_FALSE(presses("T", "player_right"));
}

TEST_F(Controls, EscapeOrLeavingTheScreenCancelsAChoiceHalfMade) {
    boot();
    toControls();
    for (const char* how : {"escape", "back"}) {
        SCOPED_TRACE(how);
        tap(at("Controls/Card/BtnBindRight"));
        key("K");
        if (std::string(how) == "escape") {
            key("Escape");
            EXPECT_EQ(menu->currentScreen, "controls");
        } else {
            tapAndSettle(at("Controls/BtnBack"));
            EXPECT_EQ(menu->currentScreen, "settings");
            tapAndSettle(at("Settings/Card/BtnControls"));
        }
        EXPECT_EQ(menu->choosingLane(), -1);
        EXPECT_FALSE(at("Controls/Card/Ask")->visible);
        EXPECT_EQ(shown("Right"), "D, J, Right");
        EXPECT_FALSE(presses("K", "player_right"));
        // A key pressed afterwards chooses nothing.
        key("L");
        EXPECT_EQ(shown("Right"), "D, J, Right");
    }
    EXPECT_EQ(saves().getKeyValue(SettingTable::KEYS_RIGHT), "D J Right");
}

TEST_F(Controls, TheCalmSwitchIsStoredAndShownAfterARestart) {
    boot();
    tapAndSettle(at("Main/BtnSettings"));
    auto* calm = at<engine::CheckBox>("Settings/Card/CalmEffects");
    EXPECT_FALSE(calm->isPressed());
    tap(calm);
    EXPECT_TRUE(calm->isPressed());
    EXPECT_EQ(director->readSavefile().find("\"calm_effects\":true") != std::string::npos, true);
    restart();
    EXPECT_TRUE(at<engine::CheckBox>("Settings/Card/CalmEffects")->isPressed());
    tapAndSettle(at("Main/BtnSettings"));
    tap(at<engine::CheckBox>("Settings/Card/CalmEffects"));
    EXPECT_FALSE(saves().getBoolValue(SettingTable::CALM_EFFECTS, true));
}

} // namespace
} // namespace tumblepaw::testing
