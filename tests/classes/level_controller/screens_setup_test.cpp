// The level's set-up and intro: the pack's look, the texts, the sliders
// from the save, the layout for the viewport's width, and the intro that
// starts the clock.

#include "screens_test_fixture.h"

#include "classes/cat/cat.h"
#include "classes/control_props/control_props.h"
#include "classes/level_controller/game_camera.h"
#include "engine/gui/h_separator.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_button.h"
#include "engine/gui/texture_rect.h"
#include "engine/gui/theme.h"
#include "engine/gui/touch_button.h"
#include "engine/servers/servers.h"

namespace tumblepaw::testing {
namespace {

using SP = LevelController::ScreenPaths;
using Paths = LevelController::Paths;

std::string labelText(const LevelController& level, const char* path) {
    return level.getNode<engine::Label>(path)->getText();
}

TEST_F(ScreensTest, LaneButtonsSitOnTheirLanesAndMarksOnTheCentreLine) {
    boot();
    // Set before the level is made, and narrower than the 1080 the intro test relies on, so
    // positions fixed for that width would fail here.
    tree->setViewportSize({1000, 1920});
    LevelController* level = play("vanilla");
    // Each half is 500 wide, and both buttons start 122 into their own half: 0 + 122 and 500 +
    // 122.
    EXPECT_FLOAT_EQ(level->getNode<engine::Control>(Paths::BTN_LEFT)->getPosition().x, 122);
    EXPECT_FLOAT_EQ(level->getNode<engine::Control>(Paths::BTN_RIGHT)->getPosition().x, 622);
    // The marks and the row counter share the centre line, 1000 / 2 = 500, whatever side the press
    // was on.
    for (const char* mark : {Paths::HIT_OK, Paths::HIT_GOOD, Paths::HIT_PERFECT, Paths::ROW_COUNTER}) {
        EXPECT_FLOAT_EQ(level->getNode<engine::Node2D>(mark)->position.x, 500) << mark;
    }
}

// A finger anywhere in the lower part of a half presses that half's lane,
// and its button shows it; the upper part, the pause button and the HUD
// keep their own presses.
TEST_F(ScreensTest, ATouchInTheLowerPartOfAHalfPressesThatLane) {
    struct Case {
        const char* where;
        engine::Vector2 at;
        int lane; // -1: no lane
    };
    // The zone's top is at 0.6 of the height, 1920 * 0.6 = 1152, and that row still counts; 1150,
    // two pixels higher, presses nothing. The halves meet at x = 500, so 499 is the left lane and
    // 502 the right.
    const Case cases[] = {
        {"left half, low", {60, 1900}, 0},      {"left half, at the zone's top", {499, 1152}, 0},
        {"right half, low", {940, 1300}, 1},    {"right half, by the middle", {502, 1500}, 1},
        {"on the left button", {250, 1780}, 0}, {"above the zone", {200, 1150}, -1},
        {"the pause button", {500, 96}, -1},
    };
    boot();
    tree->setViewportSize({1000, 1920});
    LevelController* level = play("vanilla");
    // The input blocker is up during the intro, so the touches wait until it is gone.
    seconds(LevelController::INTRO_TIME + 0.1);
    engine::InputServer& input = engine::servers().input;
    const char* actions[2] = {"player_left", "player_right"};
    const char* buttons[2] = {Paths::BTN_LEFT, Paths::BTN_RIGHT};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The finger stays down for a whole frame so that the held state can be checked. The
        // fixture's tap sends press and release together and would leave nothing to see.
        tree->pushInputEvent(engine::InputEvent::pointerDown(c.at, 3));
        steps(1);
        // Both lanes are checked for each touch, so a press that also sets off the other lane
        // fails. With lane -1 neither index matches, and both must be up.
        for (int lane = 0; lane < 2; ++lane) {
            EXPECT_EQ(input.isActionPressed(actions[lane]), lane == c.lane) << actions[lane];
            EXPECT_EQ(level->getNode<engine::TouchButton>(buttons[lane])->isPressed(), lane == c.lane);
        }
        tree->pushInputEvent(engine::InputEvent::pointerUp(c.at, 3));
        steps(1);
        // Lifting the finger must release the lane, or it would still be held when the next case
        // begins.
        EXPECT_FALSE(input.isActionPressed("player_left"));
        EXPECT_FALSE(input.isActionPressed("player_right"));
        // The touch on the pause button pauses the level, so it is resumed here to leave it
        // running for whatever case follows.
        if (level->paused) {
            level->unpause();
        }
    }
}

TEST_F(ScreensTest, IntroTextsNameThePackTheTrackAndTheDifficulty) {
    struct Case {
        const char* pack;
        int difficulty;
        const char* content;
        const char* difficultyText;
    };
    const Case cases[] = {
        {"vanilla", 0, "VANILLA", "EASY"}, {"hell", 1, "HELL", "MEDIUM"}, {"vanilla", 2, "VANILLA", "HARD"}};
    boot({"Ridge Song", "Other"});
    for (const Case& c : cases) {
        // The track stays 0 while pack and difficulty vary, so the song texts must be the same
        // each time and only the other two labels change.
        LevelController* level = play(c.pack, 0, c.difficulty);
        EXPECT_EQ(labelText(*level, SP::CONTENT), c.content);
        EXPECT_EQ(labelText(*level, SP::DIFFICULTY), c.difficultyText);
        // The intro label carries the artist and the title on two lines, while the header has the
        // title alone.
        EXPECT_EQ(labelText(*level, SP::LEVEL), "Artist 0\nRidge Song");
        EXPECT_EQ(labelText(*level, SP::HEADER), "Ridge Song");
        steps(1);
    }
}

TEST_F(ScreensTest, TheTestPackKeepsTheScenesPackText) {
    boot();
    // The boot adds a single beatmap to this pack, so the default track 0 is the one to play.
    LevelController* level = play("test");
    EXPECT_EQ(labelText(*level, SP::CONTENT), "");
    // Leaving the pack text alone doesn't extend to the difficulty: the default 0 must still read
    // EASY.
    EXPECT_EQ(labelText(*level, SP::DIFFICULTY), "EASY");
}

// Both the title and the difficulty must match.
TEST_F(ScreensTest, SunglassesOnlyOnHouseAtHard) {
    struct Case {
        int track;
        int difficulty;
        bool shown;
    };
    // Track 0 is "House", track 1 "Houses".
    const Case cases[] = {{0, 2, true}, {0, 1, false}, {0, 0, false}, {1, 2, false}};
    // "Houses" begins with "House", so it catches a comparison that looks only at the start of the
    // title.
    boot({"House", "Houses"});
    for (const Case& c : cases) {
        SCOPED_TRACE("track " + std::to_string(c.track) + " at " + std::to_string(c.difficulty));
        LevelController* level = play("vanilla", c.track, c.difficulty);
        // The cat and its antagonist keep their sunglasses at different paths, and both must
        // follow the same rule, hidden as well as shown.
        EXPECT_EQ(level->cat()->getNode<engine::Node2D>("Parts/Sunglasses")->visible, c.shown);
        EXPECT_EQ(level->antagonist()->getNode<engine::Node2D>("Parts/Mouth/Sunglasses")->visible, c.shown);
        steps(1);
    }
}

TEST_F(ScreensTest, SlidersTakeTheSavedValuesAndStoreThemAgainWithoutCountingAsAChange) {
    boot();
    // Three different values, so a slider that reads another one's key shows up. They are stored
    // before the level is made, because set-up reads them.
    saves->setKeyValue("bgm_volume", 0.5);
    saves->setKeyValue("sfx_volume", 0.25);
    saves->setKeyValue("scrollspeed", 0.7);
    // Removed after the values are stored, so the file found at the end was written while the
    // level was being set up.
    std::filesystem::remove(director->savefilePath());
    LevelController* level = play("vanilla");
    EXPECT_DOUBLE_EQ(level->getNode<engine::HSlider>(SP::BGM_SLIDER)->getValue(), 0.5);
    EXPECT_DOUBLE_EQ(level->getNode<engine::HSlider>(SP::SFX_SLIDER)->getValue(), 0.25);
    EXPECT_DOUBLE_EQ(level->getNode<engine::HSlider>(SP::SCROLL_SPEED_SLIDER)->getValue(), 0.7);
    EXPECT_DOUBLE_EQ(level->scrollSpeed, 0.7);
    // Set-up moves the slider to 0.7 and its handler runs, but that isn't the player's change. If
    // the flag were set here, the first visit to the pause menu would restart the level for
    // nothing.
    EXPECT_FALSE(level->scrollspeedChanged);
    // The handlers ran: the music bus follows the slider and the file was written.
    engine::AudioServer& buses = engine::servers().audio;
    // The saved 0.5 must reach the bus as -7.5 dB, the same level the effects slider gives for 0.5
    // in the pause tests.
    EXPECT_NEAR(buses.busVolumeDb(buses.busIndex("MUS")), -7.5, 1e-9);
    EXPECT_TRUE(saveFileExists());
}

TEST_F(ScreensTest, HellLookReplacesTheScenesLookRowByRow) {
    boot();
    LevelController* vanilla = play("vanilla");
    // Collects everything the packs may change into one value. It holds strings, shared pointers
    // and colours rather than nodes, so the vanilla look can still be compared after the hell
    // level has taken over.
    auto lookOf = [](LevelController& level) {
        struct Look {
            std::string winCaption, loseCaption, laneNormal, lanePressed;
            std::shared_ptr<const engine::Theme> bodyTheme, sliderTheme, endButtonTheme;
            std::shared_ptr<const engine::StyleBox> title, line;
            engine::Color menuText, continueText, endMenuText;
        } look;
        look.winCaption = level.getNode<engine::TextureRect>(SP::WIN_CAPTION)->texture.path();
        look.loseCaption = level.getNode<engine::TextureRect>(SP::LOSE_CAPTION)->texture.path();
        auto* lane = level.getNode<engine::TouchButton>(Paths::BTN_RIGHT);
        look.laneNormal = lane->textureNormal.path();
        look.lanePressed = lane->texturePressed.path();
        look.bodyTheme = level.getNode<engine::Control>(SP::PAUSE_BODY)->theme;
        look.sliderTheme = level.getNode<engine::Control>(SP::SFX_SLIDER)->theme;
        look.endButtonTheme = level.getNode<engine::Control>(SP::END_BTN_MENU)->theme;
        look.title = level.getNode<engine::Control>(SP::PAUSE_TITLE)->getStyleBox("panel");
        look.line = level.getNode<engine::Control>(Paths::HIT_LINE)->getStyleBox("separator");
        // The colours are read from where each button keeps its own: the pause menu's Menu button
        // holds it itself, Continue on its Label child, and the end screen's button as a theme
        // colour of the control.
        look.menuText = dynamic_cast<ControlProps*>(level.getNode(SP::PAUSE_BTN_MENU))->font_color;
        look.continueText =
            dynamic_cast<ControlProps*>(level.getNode(std::string(SP::PAUSE_BTN_CONTINUE) + "/Label"))
                ->font_color;
        look.endMenuText = level.getNode<engine::Control>(SP::END_BTN_MENU)->getColor("font_color");
        return look;
    };
    auto v = lookOf(*vanilla);
    // Made only after the vanilla look has been copied out, since the director now holds this
    // level instead.
    LevelController* hell = play("hell");
    auto h = lookOf(*hell);
    const engine::Color red = engine::Color::fromHtml("#f65c5c");

    EXPECT_EQ(v.winCaption, "sprites/gui/in_game/stage_complete.png");
    EXPECT_EQ(h.winCaption, "sprites/gui/in_game/stage_complete_hell.png");
    EXPECT_EQ(h.loseCaption, "sprites/gui/in_game/stage_failed_hell.png");
    EXPECT_NE(v.loseCaption, h.loseCaption);
    EXPECT_EQ(v.laneNormal, "sprites/gui/in_game/jump_button.png");
    EXPECT_EQ(h.laneNormal, "sprites/gui/in_game/jump_button_hell.png");
    EXPECT_EQ(h.lanePressed, "sprites/gui/in_game/jump_button_pressed_hell.png");
    // Shared pointers compare by address, so this holds only when the level and the test get the
    // very same loaded object for that path, not merely equal contents.
    EXPECT_EQ(h.bodyTheme, engine::Theme::load("resources/main_menu_hell.json"));
    EXPECT_EQ(h.sliderTheme, engine::Theme::load("resources/slider_hell.json"));
    EXPECT_EQ(h.endButtonTheme, engine::Theme::load("resources/main_menu_hell.json"));
    // Without the vanilla side, the checks above would also pass if the scene wore the hell look
    // from the start.
    EXPECT_NE(v.bodyTheme, h.bodyTheme);
    EXPECT_NE(v.sliderTheme, h.sliderTheme);
    EXPECT_EQ(h.title, engine::StyleBox::load("resources/menu_title_hell.json"));
    EXPECT_EQ(h.line, engine::StyleBox::load("resources/hell_line.json"));
    EXPECT_NE(v.title, h.title);
    EXPECT_NE(v.line, h.line);
    // Compared as packed colours, so only a difference that survives rounding to the packed form
    // counts.
    for (engine::Color c : {h.menuText, h.continueText, h.endMenuText}) {
        EXPECT_EQ(c.toRgba32(), red.toRgba32());
    }
    // None of the three may be red in vanilla, which shows that the hell pack brings the colour
    // and the scene doesn't.
    for (engine::Color c : {v.menuText, v.continueText, v.endMenuText}) {
        EXPECT_NE(c.toRgba32(), red.toRgba32());
    }
}

// The pause button and the HP bar wear their world's art, drawn at the
// size of the scene's own, so the layout stays as it is.
TEST_F(ScreensTest, PauseButtonAndHPBarWearTheirWorldsArt) {
    struct Case {
        const char* pack;
        const char* suffix;
    };
    const Case cases[] = {{"vanilla", ""}, {"hell", "_hell"}};
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        LevelController* level = play(c.pack);
        auto* pause = level->getNode<engine::TextureButton>(Paths::BTN_PAUSE);
        // Points at the textures inside the live level, so the list is used only within this pass
        // of the loop, before the next level is made.
        const std::pair<const engine::Texture*, std::string> parts[] = {
            {&pause->textureNormal, "pause_button"},
            {&pause->texturePressed, "pause_button_pressed"},
            {&level->getNode<engine::TextureRect>(Paths::HP_BAR)->texture, "hp_bar_back"},
            {&level->getNode<engine::TextureRect>(Paths::HP_BAR_FRONT)->texture, "hp_bar_front"},
        };
        for (const auto& [texture, art] : parts) {
            const std::string dir = "sprites/gui/in_game/";
            // For the hell pack the first entry becomes
            // "sprites/gui/in_game/pause_button_hell.png"; the empty suffix of vanilla gives the
            // plain name.
            EXPECT_EQ(texture->path(), dir + art + c.suffix + ".png");
            // The picture is packaged, at the size the layout is made for.
            EXPECT_GT(texture->width(), 0) << art;
            // The plain picture sets the size for both packs. For vanilla it is the same file, so
            // the check matters for hell, whose art must not stretch or shift the layout.
            EXPECT_EQ(texture->size(), engine::TextureCache::instance().load(dir + art + ".png").size())
                << art;
        }
    }
}

TEST_F(ScreensTest, IntroSweepsForTwoSecondsThenStartsTheClock) {
    boot();
    LevelController* level = play("vanilla");
    auto* blocker = level->getNode<engine::Control>(SP::INPUT_BLOCKER);
    EXPECT_FALSE(level->playing);
    EXPECT_TRUE(blocker->visible);
    // The camera starts at half zoom and must reach 1 by the end of the intro.
    EXPECT_NEAR(level->camera()->viewZoom().x, 0.5, 1e-6);
    // Sixty frames of 1/60 s make one second, half of the intro.
    steps(60);
    // Halfway: the labels cross the middle of the screen, the clock stands.
    EXPECT_FALSE(level->playing);
    EXPECT_EQ(level->playtime, 0);
    // The default viewport is 1080 wide, so the middle is 540. One pixel of tolerance allows for
    // the sweep being sampled at whole frames.
    EXPECT_NEAR(level->getNode<engine::Control>(SP::CONTENT_PAR)->getPosition().x, 1080 / 2.0, 1);
    EXPECT_NEAR(level->getNode<engine::Control>(SP::LEVEL_PAR)->getPosition().x, 1080 / 2.0, 1);
    // Taken while the label's parent still exists, so that its being freed, and not just hidden,
    // can be seen afterwards.
    engine::NodeRef<engine::Node> par = level->getNode(SP::CONTENT_PAR);
    // Together with the first 60 this makes 121 frames, one more than two seconds, so a rounding
    // error in the summed time can't leave the intro unfinished.
    steps(61);
    EXPECT_TRUE(level->playing);
    EXPECT_FALSE(blocker->visible);
    // The blocker is hidden but already has the dimming strength, because the pause menu shows
    // this same node again as its dark layer.
    EXPECT_FLOAT_EQ(blocker->modulate.a, LevelController::BLOCKER_DIM);
    EXPECT_FALSE(par);
    // The other two sweeping labels are looked up by path, which must find nothing once the intro
    // has removed them.
    EXPECT_EQ(level->getNodeOrNull(SP::LEVEL_PAR), nullptr);
    EXPECT_EQ(level->getNodeOrNull(SP::DIFFICULTY_PAR), nullptr);
    EXPECT_NEAR(level->camera()->viewZoom().x, 1, 1e-6);
}

} // namespace
} // namespace tumblepaw::testing
