// The Controls screen: a lane's keys chosen by pressing them, kept across a
// restart, Escape cancelling, Reset; the calm effects and timing switches.

#include "main_menu_fixture.h"

#include "classes/global/setting_table.h"
#include "classes/level_controller/level_controller.h"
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

// The timing feedback switches of the Timing screen: on by default, stored when tapped, shown so
// after the program restarts, taken by a level and kept by its restart.
TEST_F(Controls, TheTimingSwitchesAreStoredAndKeptByARestart) {
    struct Case {
        const char* box;
        const char* key;
        bool LevelController::*flag;
    };
    const Case cases[] = {
        {"Timing/Card/TimingSummary", SettingTable::TIMING_SUMMARY, &LevelController::showTimingSummary},
        {"Timing/Card/EarlyLate", SettingTable::EARLY_LATE_MARKS, &LevelController::showEarlyLate},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        tapAndSettle(at("Main/BtnSettings"));
        tapAndSettle(at("Settings/Card/BtnTiming"));
        auto* box = at<engine::CheckBox>(c.box);
        EXPECT_TRUE(box->isPressed());
        tap(box);
        EXPECT_FALSE(box->isPressed());
        EXPECT_NE(director->readSavefile().find("\"" + std::string(c.key) + "\":false"), std::string::npos);
        restart();
        EXPECT_FALSE(at<engine::CheckBox>(c.box)->isPressed());
        // Only this switch is off.
        for (const Case& other : cases) {
            EXPECT_EQ(at<engine::CheckBox>(other.box)->isPressed(), &other != &c) << other.box;
        }
        director->createLevel("vanilla", 0, 0);
        frame();
        auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->*c.flag);
        level->_PauseMenu_BtnRestart();
        frame();
        auto* again = dynamic_cast<LevelController*>(director->lvlController.get());
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, level);
        EXPECT_FALSE(again->*c.flag);
        for (const Case& other : cases) {
            if (&other != &c) {
                EXPECT_TRUE(again->*other.flag);
            }
        }
        // On again for the next case, from a fresh start.
        saves().setKeyValue(c.key, true);
        director->saveNow();
        restart();
    }
}

} // namespace
} // namespace tumblepaw::testing
