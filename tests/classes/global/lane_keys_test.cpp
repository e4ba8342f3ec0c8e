/*
 * Checks how the keys of the two lanes are read from the save store, rebound and handed to the
 * input server. The fixture holds a store with the two lane settings; a test changes it through
 * rebind or by writing raw values, then reads both lanes back. Lane 0 is the left one and lane 1
 * the right. rebind is given the store alone, so the tests that press keys call apply afterwards
 * to carry the new keys to the input server.
 */
#include "classes/global/lane_keys.h"

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/setting_table.h"
#include "engine/servers/input_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumblepaw {
namespace {

using Keys = std::vector<std::string>;

class LaneKeysTest : public ::testing::Test {
protected:
    LaneKeysTest() {
        // The two settings take the table's defaults, which the tests below see as A, F, Left for
        // the left lane and D, J, Right for the right one.
        for (const char* key : {SettingTable::KEYS_LEFT, SettingTable::KEYS_RIGHT}) {
            saves.registerEntry(key, SettingTable::get(key).defaultValue);
        }
        saves.loadGameData("");
    }
    // Goes through LaneKeys::stored, so it gives the keys the lane resolves to and not the raw
    // text in the store.
    Keys left() const { return LaneKeys::stored(saves, 0); }
    Keys right() const { return LaneKeys::stored(saves, 1); }

    // A key pressed and let go, and the lanes it pressed in that step.
    std::pair<bool, bool> press(engine::InputServer& input, const std::string& key) {
        input.keyDown(key);
        // The lanes are read between two steps: after the one that takes in the press and before
        // the one that takes in the release.
        input.beginPhysicsStep();
        const std::pair<bool, bool> lanes{input.isActionJustPressed("player_left"),
                                          input.isActionJustPressed("player_right")};
        input.keyUp(key);
        // The release gets a step of its own, so the next press on the same server starts with
        // this key up.
        input.beginPhysicsStep();
        return lanes;
    }

    pux::PUXVCSaves saves;
};

TEST_F(LaneKeysTest, RebindingGivesALaneItsKeysAndTakesThemFromTheOtherLane) {
    struct Case {
        const char* what;
        Keys leftBefore; // empty: the defaults
        int lane;
        Keys keys;
        Keys left;
        Keys right;
    };
    // In the third case the right lane takes Left and A out of A, F, Left, so F remains. In the
    // fourth the left lane holds Q and F and loses both; its defaults are A, F, Left, but F now
    // belongs to the right lane, so it gets A and Left.
    const Case cases[] = {
        {"keys of no lane", {}, 0, {"Q", "W"}, {"Q", "W"}, {"D", "J", "Right"}},
        {"one key moves over", {}, 0, {"J", "K"}, {"J", "K"}, {"D", "Right"}},
        {"two keys move over", {}, 1, {"Left", "A"}, {"F"}, {"Left", "A"}},
        // With nothing of its own left, a lane takes back its free defaults.
        {"a lane is never left without a key", {"Q", "F"}, 1, {"F", "Q"}, {"A", "Left"}, {"F", "Q"}},
        {"no more than two keys, no repeats", {}, 1, {"K", "K", "L", "M"}, {"A", "F", "Left"}, {"K", "L"}},
        {"the pause key and controller buttons are no lane keys",
         {},
         0,
         {"Escape", "PadA", "Q"},
         {"Q"},
         {"D", "J", "Right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the defaults, whatever the case before it bound.
        LaneKeys::reset(saves);
        if (!c.leftBefore.empty()) {
            ASSERT_TRUE(LaneKeys::rebind(saves, 0, c.leftBefore));
        }
        // One usable key is enough for success: the last two cases drop part of their list and
        // still return true.
        EXPECT_TRUE(LaneKeys::rebind(saves, c.lane, c.keys));
        EXPECT_EQ(left(), c.left);
        EXPECT_EQ(right(), c.right);
    }
    // Nothing usable changes nothing.
    EXPECT_FALSE(LaneKeys::rebind(saves, 0, {"Escape", "PadStart", ""}));
    // No reset came after the loop, so the left lane still holds Q from the last case.
    EXPECT_EQ(left(), (Keys{"Q"}));
}

TEST_F(LaneKeysTest, AStoredValueThatIsNoKeyListReadsAsTheDefaults) {
    struct Case {
        const char* what;
        nlohmann::json left;
        nlohmann::json right;
        Keys expectLeft;
        Keys expectRight;
    };
    // A stored text is judged as a whole: "Escape Q" falls back to the defaults, while rebind
    // drops Escape and keeps Q. Keys shared by both lanes go one by one: "W E" loses W and keeps
    // E, but "W Q" loses both and the right lane reads as its defaults.
    const Case cases[] = {
        {"not a text", nlohmann::json::array({"Q", "W"}), 7, {"A", "F", "Left"}, {"D", "J", "Right"}},
        {"empty and too long", "", "1 2 3 4", {"A", "F", "Left"}, {"D", "J", "Right"}},
        {"spaces around and between", "  Q   W ", "E", {"Q", "W"}, {"E"}},
        {"not key names", "A \u00e9", "D \t", {"A", "F", "Left"}, {"D", "J", "Right"}},
        {"the pause key and a button", "Escape Q", "PadA", {"A", "F", "Left"}, {"D", "J", "Right"}},
        // A key on both lanes (an edited save) stays on the left one.
        {"a key on both lanes", "Q W", "W E", {"Q", "W"}, {"E"}},
        {"both lanes the same", "Q W", "W Q", {"Q", "W"}, {"D", "J", "Right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saves.setKeyValue(SettingTable::KEYS_LEFT, c.left);
        // Both lanes are written before either is read, because what the right lane reads as
        // depends on the left one's keys.
        saves.setKeyValue(SettingTable::KEYS_RIGHT, c.right);
        EXPECT_EQ(left(), c.expectLeft);
        EXPECT_EQ(right(), c.expectRight);
    }
}

TEST_F(LaneKeysTest, AppliedKeysPressTheirLaneAndTheOldOnesNoLonger) {
    engine::InputServer input;
    LaneKeys::apply(saves, input);
    EXPECT_EQ(press(input, "A"), std::make_pair(true, false));
    EXPECT_EQ(press(input, "Right"), std::make_pair(false, true));

    ASSERT_TRUE(LaneKeys::rebind(saves, 0, {"J", "K"}));
    LaneKeys::apply(saves, input);
    EXPECT_EQ(press(input, "J"), std::make_pair(true, false));
    EXPECT_EQ(press(input, "K"), std::make_pair(true, false));
    EXPECT_EQ(press(input, "A"), std::make_pair(false, false));
    // The right lane lost J to the left one but keeps D.
    EXPECT_EQ(press(input, "D"), std::make_pair(false, true));
    // The controller's buttons stay on their lanes, Escape and Start pause.
    EXPECT_EQ(press(input, "PadLeftShoulder"), std::make_pair(true, false));
    EXPECT_EQ(press(input, "PadA"), std::make_pair(false, true));
    for (const char* key : {"Escape", "PadStart"}) {
        input.keyDown(key);
        input.beginPhysicsStep();
        EXPECT_TRUE(input.isActionJustPressed(LaneKeys::PAUSE_ACTION)) << key;
        input.keyUp(key);
        input.beginPhysicsStep();
    }
}

TEST_F(LaneKeysTest, AKeyHeldWhileItIsTakenAwayLetsGoOfItsLane) {
    engine::InputServer input;
    LaneKeys::apply(saves, input);
    input.keyDown("F");
    input.beginPhysicsStep();
    ASSERT_TRUE(input.isActionPressed("player_left"));
    ASSERT_TRUE(LaneKeys::rebind(saves, 1, {"F", "G"}));
    // F is still held down here, so the binding changes under a pressed key.
    LaneKeys::apply(saves, input);
    input.beginPhysicsStep();
    // The release shows on the next step although no keyUp has come yet.
    EXPECT_TRUE(input.isActionJustReleased("player_left"));
    EXPECT_FALSE(input.isActionPressed("player_left"));
    // Its release later reaches no lane that did not see it go down.
    input.keyUp("F");
    input.beginPhysicsStep();
    EXPECT_FALSE(input.isActionPressed("player_right"));
    EXPECT_FALSE(input.isActionJustReleased("player_right"));
}

} // namespace
} // namespace tumblepaw
