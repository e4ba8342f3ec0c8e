// The pause menu: pause and resume, the scroll-speed rule, Restart and Menu
// (also from the end screen), all pressed as a finger presses them.

#include "screens_test_fixture.h"

#include "classes/main_menu/main_menu.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/screen_adjustment.h"

#include <functional>

namespace tumblepaw::testing {
namespace {

using SP = LevelController::ScreenPaths;
using Paths = LevelController::Paths;

engine::HSlider* slider(LevelController& level, const char* path) {
    return level.getNode<engine::HSlider>(path);
}

// Shared start for the pause menu tests. The helper goes through the real intro and the real pause
// button, so each test begins in the state a player would reach.
class PauseMenuTest : public ScreensTest {
protected:
    // A level past its intro, with the pause menu open.
    LevelController* pausedLevel(const std::string& pack = "vanilla", int track = 0) {
        LevelController* level = play(pack, track);
        // The clock starts only when the intro is over, so the wait is the intro's length plus 0.1
        // s, six frames of margin.
        seconds(LevelController::INTRO_TIME + 0.1);
        // These are EXPECTs because gtest's ASSERT macros return without a value, which a function
        // returning a level can't do. A failure here is reported and the test still goes on.
        EXPECT_TRUE(level->playing);
        tap(*level->getNode<engine::Control>(Paths::BTN_PAUSE));
        EXPECT_TRUE(level->paused);
        EXPECT_TRUE(level->getNode<engine::Node2D>(SP::PAUSE_MENU)->visible);
        return level;
    }
};

TEST_F(PauseMenuTest, PauseButtonOpensTheMenuAndClosesItAgain) {
    boot();
    LevelController* level = pausedLevel();
    EXPECT_TRUE(level->getNode<engine::Node2D>(SP::INPUT_BLOCKER)->visible);
    // Half a second of frames must leave the clock exactly where it stood, so the comparison has
    // no tolerance.
    const double clock = level->playtime;
    steps(30);
    EXPECT_EQ(level->playtime, clock);
    // The pause button lies above the dimming layer and resumes.
    tap(*level->getNode<engine::Control>(Paths::BTN_PAUSE));
    EXPECT_FALSE(level->paused);
    EXPECT_FALSE(level->getNode<engine::Node2D>(SP::PAUSE_MENU)->visible);
    EXPECT_FALSE(level->getNode<engine::Node2D>(SP::INPUT_BLOCKER)->visible);
    steps(1);
    EXPECT_GT(level->playtime, clock);
    // No slider was moved, so the same level object carries on instead of a new one.
    EXPECT_EQ(current(), level);
}

// Leaving by either way restarts the level once the speed slider has moved, even if it ends where
// it began. The volume sliders never cause a restart.
TEST_F(PauseMenuTest, LeavingTheMenuRestartsOnlyAfterAScrollSpeedChange) {
    struct Case {
        const char* what;
        std::function<void(LevelController&)> change;
        // Leave by Continue (else by the pause button).
        bool byContinue;
        bool restarts;
    };
    const Case cases[] = {
        {"speed moved and back, Continue",
         [](LevelController& l) {
             // Going to 0.8 and back to 0.4 ends at the speed the level was made with. Comparing
             // the speeds at the end would find no difference, so this case passes only if the
             // move itself is remembered.
             slider(l, SP::SCROLL_SPEED_SLIDER)->setValue(0.8);
             slider(l, SP::SCROLL_SPEED_SLIDER)->setValue(0.4);
         },
         true, true},
        {"speed moved and back, pause button",
         [](LevelController& l) {
             slider(l, SP::SCROLL_SPEED_SLIDER)->setValue(0.8);
             slider(l, SP::SCROLL_SPEED_SLIDER)->setValue(0.4);
         },
         false, true},
        {"speed moved, pause button",
         [](LevelController& l) { slider(l, SP::SCROLL_SPEED_SLIDER)->setValue(0.8); }, false, true},
        {"music moved, Continue", [](LevelController& l) { slider(l, SP::BGM_SLIDER)->setValue(0.3); }, true,
         false},
        {"effects moved, pause button", [](LevelController& l) { slider(l, SP::SFX_SLIDER)->setValue(0.6); },
         false, false},
        {"nothing moved, Continue", [](LevelController&) {}, true, false},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the level is made, because a level takes its speed from the save then. The
        // third case leaves 0.8 behind, and without this line the next level would start from
        // that.
        saves->setKeyValue("scrollspeed", 0.4);
        LevelController* level = pausedLevel();
        // The raw pointer dangles once a restart frees the level. The reference turns false
        // instead, and it can't be fooled by a new level placed at the old address.
        engine::NodeRef<LevelController> before = level;
        const double speedNow = slider(*level, SP::SCROLL_SPEED_SLIDER)->getValue();
        c.change(*level);
        if (c.byContinue) {
            tap(*level->getNode<engine::Control>(SP::PAUSE_BTN_CONTINUE));
        } else {
            tap(*level->getNode<engine::Control>(Paths::BTN_PAUSE));
        }
        if (c.restarts) {
            EXPECT_FALSE(before) << "the old level is freed";
            // Without a new level the checks below would dereference null, so this ends the whole
            // test, not just the case.
            ASSERT_NE(current(), nullptr);
            // The new level takes the speed now in the save.
            EXPECT_DOUBLE_EQ(current()->scrollSpeed, saves->getNumberValue("scrollspeed"));
            // A restart goes through the intro again, so the new level isn't playing yet one frame
            // after the tap.
            EXPECT_FALSE(current()->playing);
        } else {
            // Checked before anything reads through the raw pointer, which is valid only if the
            // level was kept.
            ASSERT_TRUE(before);
            EXPECT_EQ(current(), level);
            EXPECT_FALSE(level->paused);
            EXPECT_FALSE(level->trackPlayer()->isStreamPaused());
            // The cases that get here never touch the speed slider, so it must still show what it
            // showed before the change.
            EXPECT_DOUBLE_EQ(slider(*level, SP::SCROLL_SPEED_SLIDER)->getValue(), speedNow);
        }
        steps(1);
    }
}

TEST_F(PauseMenuTest, SlidersStoreAndSaveAtOnce) {
    boot();
    LevelController* level = pausedLevel();
    // With the file gone, finding it later proves that this slider wrote it. No frame runs between
    // the move and the checks, so the save can't be waiting for the next one.
    std::filesystem::remove(director->savefilePath());
    slider(*level, SP::SFX_SLIDER)->setValue(0.5);
    EXPECT_DOUBLE_EQ(saves->getNumberValue("sfx_volume"), 0.5);
    engine::AudioServer& buses = engine::servers().audio;
    // The slider isn't a plain gain: half the amplitude would be about -6 dB, while 0.5 gives -7.5
    // dB.
    EXPECT_NEAR(buses.busVolumeDb(buses.busIndex("SFX")), -7.5, 1e-9);
    EXPECT_TRUE(saveFileExists());
    // Removed again, or the file written by the effects slider would pass for the speed slider's.
    std::filesystem::remove(director->savefilePath());
    slider(*level, SP::SCROLL_SPEED_SLIDER)->setValue(0.9);
    EXPECT_DOUBLE_EQ(saves->getNumberValue("scrollspeed"), 0.9);
    // A move in the menu sets this flag, while filling the slider at set-up must leave it clear.
    EXPECT_TRUE(level->scrollspeedChanged);
    EXPECT_TRUE(saveFileExists());
    // The running level keeps the speed it was made with.
    EXPECT_DOUBLE_EQ(level->scrollSpeed, 0.4);
}

// Each value joins the screen pressed on with the button pressed. It picks the way to that screen
// and, after the tap, what must be left behind.
enum class Way { PAUSE_RESTART, PAUSE_MENU, END_RESTART, END_MENU };

// The colour grade belongs to the director and outlives the level, so a tint left by a track event
// would stay on the menu or the next level unless leaving resets it.
TEST_F(PauseMenuTest, RestartAndMenuResetTheColourGrade) {
    struct Case {
        const char* what;
        Way way;
    };
    const Case cases[] = {{"pause menu Restart", Way::PAUSE_RESTART},
                          {"pause menu Menu", Way::PAUSE_MENU},
                          {"end screen Restart", Way::END_RESTART},
                          {"end screen Menu", Way::END_MENU}};
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelController* level = nullptr;
        const char* button = nullptr;
        if (c.way == Way::PAUSE_RESTART || c.way == Way::PAUSE_MENU) {
            // Track 1 rather than the default 0, so the check on the new level's number shows that
            // Restart keeps the track.
            level = pausedLevel("vanilla", 1);
            button = c.way == Way::PAUSE_RESTART ? SP::PAUSE_BTN_RESTART : SP::PAUSE_BTN_MENU;
        } else {
            level = play("vanilla", 1);
            seconds(LevelController::INTRO_TIME + 0.1);
            // The end screen is called up directly, so no notes have to be played to reach it.
            level->drawWinScreen();
            seconds(1.1);
            button = c.way == Way::END_RESTART ? SP::END_BTN_RESTART : SP::END_BTN_MENU;
        }
        engine::NodeRef<LevelController> before = level;
        // A warm grade, as in the middle of a track event.
        director->screenAdjustment->setColorGrade({0.62f, 0.5f, 0.38f, 1});
        tap(*level->getNode<engine::Control>(button));
        // Compared as packed 32-bit colours, so tiny float differences don't count. The reset must
        // be there by the frame that delivers the tap.
        EXPECT_EQ(director->screenAdjustment->colorGrade().toRgba32(),
                  engine::ScreenAdjustment::NEUTRAL.toRgba32());
        // Restart frees the old level just as Menu does; it makes a new one rather than rewinding
        // this one.
        EXPECT_FALSE(before);
        const bool toMenu = c.way == Way::PAUSE_MENU || c.way == Way::END_MENU;
        if (toMenu) {
            EXPECT_EQ(current(), nullptr);
        } else {
            ASSERT_NE(current(), nullptr);
            EXPECT_EQ(current()->beatmapNumber, 1);
        }
        steps(1);
    }
}

TEST_F(PauseMenuTest, MenuShowsTheTracksDetailsWithItsMusicPlaying) {
    boot();
    auto* menu = root->getNode<MainMenu>(MainMenu::NODE_NAME);
    // As the level details' Play leaves it.
    menu->hide();
    menu->bgMusic()->setStreamPaused(true);
    LevelController* level = pausedLevel("hell", 1);
    // Capturing starts just before the tap, so the line looked for comes from pressing Menu. The
    // log counts levels from one: track index 1 is "level 2".
    engine::LogCapture log;
    tap(*level->getNode<engine::Control>(SP::PAUSE_BTN_MENU));
    EXPECT_TRUE(menu->visible);
    EXPECT_TRUE(log.contains("MainMenu: preparing stats for hell level 2"))
        << ::testing::PrintToString(log.lines());
    // The boot names tracks from zero, so index 1 is "Track 1". Both packs share the names, so the
    // title alone can't tell hell from vanilla; the log line does.
    EXPECT_EQ(menu->getNode<engine::Label>("LevelDetails/TitlePanel/Label")->getText(), "Track 1");
    // The music was paused above, so this passes only if returning to the menu resumes it.
    EXPECT_FALSE(menu->bgMusic()->isStreamPaused());
    EXPECT_TRUE(menu->bgMusic()->isPlaying());
    EXPECT_EQ(menu->bgMusic()->stream(), parser->hell_beatmaps[1].mp3);
    // Read straight from the director, because current() also gives null for a node of another
    // type.
    EXPECT_EQ(director->lvlController.get(), nullptr);
    EXPECT_EQ(root->getNodeOrNull("LevelController"), nullptr);
}

} // namespace
} // namespace tumblepaw::testing
