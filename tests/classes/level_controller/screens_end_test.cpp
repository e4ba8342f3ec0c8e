// The win and lose screens: the stars and their pops, the records raised
// only by better results, the save, and the lose screen keeping nothing.

#include "screens_test_fixture.h"

#include "classes/global/world_table.h"
#include "classes/level_controller/autoplay.h"
#include "classes/main_menu/main_menu.h"
#include "engine/gui/label.h"
#include "engine/scene/audio_stream_player.h"

#include <array>

namespace tumblepaw::testing {
namespace {

using SP = LevelController::ScreenPaths;
using Paths = LevelController::Paths;

// Fixture for the screens at a level's end. Most tests build a level with finished(), call
// drawWinScreen() or drawLoseScreen() themselves, and read the outcome from the nodes, the log,
// the saves and the save file; the autoplay tests start from play() and let the level reach its
// end alone.
class EndScreenTest : public ScreensTest {
protected:
    // A level past its intro that has judged `judged` notes for `score`
    // with `lives` left.
    LevelController* finished(int lives, double score, int judged, const std::string& pack = "vanilla",
                              int difficulty = 2) {
        // Track 0 of the pack. Difficulties 0, 1 and 2 go with record keys ending in _ez, _md and
        // _hd, so the default of 2 lands on the _hd records.
        LevelController* level = play(pack, 0, difficulty);
        seconds(LevelController::INTRO_TIME + 0.1);
        // The results are written straight into the level after the intro has run, so what the end
        // screen shows follows from the arguments and not from notes played. Call the draw
        // function before running more frames, or the level may move these numbers on.
        level->lives = lives;
        level->score = score;
        level->expiredNotes = judged;
        return level;
    }

    // The -1 is a value no test here expects, so a check against 0 can't be met by a record that
    // isn't there.
    double stored(const std::string& key) const { return saves->getNumberValue(key, -1); }
};

// The rating comes from the lives left: 5 give three stars, 4 or 3 give two, 2 or 1 give one.
// Unearned stars go through the same scaling and pops as earned ones and differ just in their
// opacity.
TEST_F(EndScreenTest, EarnedStarsAreOpaqueAndAllThreeScaleInWithRisingPops) {
    struct Case {
        int lives;
        std::array<bool, 3> opaque;
    };
    const Case cases[] = {{5, {true, true, true}},
                          {4, {true, true, false}},
                          {3, {true, true, false}},
                          {2, {true, false, false}},
                          {1, {true, false, false}}};
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE("lives " + std::to_string(c.lives));
        // Score and judged notes stay at 4 of 4, so the lives are the one thing that changes
        // between the cases.
        LevelController* level = finished(c.lives, 4, 4);
        level->drawWinScreen();
        engine::Node2D* stars[3];
        for (int i = 0; i < 3; ++i) {
            stars[i] = level->getNode<engine::Node2D>(SP::STARS[i]);
            EXPECT_FLOAT_EQ(stars[i]->modulate.a, c.opaque[i] ? 1.0f : 0.25f) << "star " << i + 1;
            // Read before a frame has run since the draw, so this is the scale the animation
            // starts from.
            EXPECT_FLOAT_EQ(stars[i]->scale.x, 0);
        }
        auto* pop = level->getNode<engine::AudioStreamPlayer>(SP::POP);
        // Star i has scaled in 0.75 s after its delay of 1, 1.5 and 2 s;
        // each pop is a tenth higher than the one before.
        const double doneAt[3] = {1.75, 2.25, 2.75};
        // Time since the win screen was drawn. seconds() takes a duration, so the moments in
        // doneAt are turned into differences: for the second star 2.25 - 0.05 - 1.8 = 0.4 s.
        double t = 0;
        for (int i = 0; i < 3; ++i) {
            seconds(doneAt[i] - 0.05 - t);
            EXPECT_LT(stars[i]->scale.x, 1) << "star " << i + 1 << " early";
            // The pop belongs to the end of a star's scaling. Just before that the player still
            // has the pitch of the star before, or 1.0 for the first; 0.1 s later it has gone up
            // by 0.1.
            EXPECT_NEAR(pop->pitchScale(), 1.0 + 0.1 * i, 1e-9);
            seconds(0.1);
            t = doneAt[i] + 0.05;
            EXPECT_FLOAT_EQ(stars[i]->scale.x, 1) << "star " << i + 1;
            EXPECT_TRUE(pop->isPlaying());
            EXPECT_NEAR(pop->pitchScale(), 1.1 + 0.1 * i, 1e-9);
        }
        seconds(1);
        // The third pop left the pitch at 1.1 + 0.2 = 1.3; a fourth would have raised it again.
        EXPECT_NEAR(pop->pitchScale(), 1.3, 1e-9);
    }
}

// Rating and accuracy are compared with their records separately, so the stored pair can come from
// two different wins.
TEST_F(EndScreenTest, RecordsAreRaisedOnlyByGreaterValuesAndTheSaveIsWrittenAlways) {
    struct Case {
        const char* what;
        double oldRating, oldAccuracy;
        int lives;
        double score;
        int judged;
        double newRating, newAccuracy;
    };
    // The new rating follows from the lives and the new accuracy from score / judged. In "better
    // rating, worse accuracy" 5 lives make 3 stars, which beats 1, while 2 / 4 = 0.5 stays below
    // the old 1, so 3 and 1 are kept.
    const Case cases[] = {
        {"first win", 0, 0, 5, 3.5, 4, 3, 0.875},
        {"worse on both", 3, 0.9, 3, 3, 4, 3, 0.9},
        {"equal", 2, 0.75, 4, 3, 4, 2, 0.75},
        {"better accuracy, worse rating", 3, 0.5, 1, 3, 4, 3, 0.75},
        {"better rating, worse accuracy", 1, 1, 5, 2, 4, 3, 1},
    };
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets both records afresh, since the case before has left its own in the same saves.
        saves->setKeyValue("vanillatrack0_rating_hd", c.oldRating);
        saves->setKeyValue("vanillatrack0_accuracy_hd", c.oldAccuracy);
        LevelController* level = finished(c.lives, c.score, c.judged);
        // Removed after the level has started, so a file found later was written by the win
        // screen, also in the cases that raise nothing. Removing a file that doesn't exist is no
        // error.
        std::filesystem::remove(director->savefilePath());
        level->drawWinScreen();
        EXPECT_DOUBLE_EQ(stored("vanillatrack0_rating_hd"), c.newRating);
        EXPECT_DOUBLE_EQ(stored("vanillatrack0_accuracy_hd"), c.newAccuracy);
        // Other difficulties and tracks keep theirs.
        EXPECT_DOUBLE_EQ(stored("vanillatrack0_rating_md"), 0);
        EXPECT_DOUBLE_EQ(stored("helltrack0_accuracy_hd"), 0);
        ASSERT_TRUE(saveFileExists());
        // The file must hold the new record too, which needs the records to be raised before the
        // save is written.
        EXPECT_DOUBLE_EQ(
            nlohmann::json::parse(director->readSavefile()).at("vanillatrack0_accuracy_hd").get<double>(),
            c.newAccuracy);
        steps(1);
    }
}

// 2 / 3 shows how the two outputs differ: the log has six decimals, rounded to 66.666667, while
// the label is cut after two, giving 66.66 and not 66.67.
TEST_F(EndScreenTest, WinLogsTheWholeAccuracyAndLetsTheTrackPlayOn) {
    boot();
    LevelController* level = finished(4, 2, 3, "hell", 1);
    // Has to exist before the draw whose lines it is to catch.
    engine::LogCapture log;
    level->drawWinScreen();
    EXPECT_TRUE(log.contains("LevelController: level ended with win, 66.666667% accuracy and 2 star rating"))
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(level->getNode<engine::Label>(SP::ACCURACY_SCORE)->getText(), "66.66%");
    EXPECT_DOUBLE_EQ(stored("helltrack0_rating_md"), 2);
    // Pausing the level and pausing its track are separate: a win does the first alone, a loss
    // does both.
    EXPECT_TRUE(level->paused);
    EXPECT_FALSE(level->trackPlayer()->isStreamPaused());
    EXPECT_TRUE(level->getNode<engine::AudioStreamPlayer>(SP::OVATIONS)->isPlaying());
    for (const char* shown : {SP::END_SCREEN, SP::WIN_CAPTION, SP::VICTORY_LIGHT, SP::INPUT_BLOCKER}) {
        EXPECT_TRUE(level->getNode<engine::Node2D>(shown)->visible) << shown;
    }
    EXPECT_FALSE(level->getNode<engine::Node2D>(SP::LOSE_CAPTION)->visible);
    EXPECT_FALSE(level->getNode<engine::Node2D>(Paths::BTN_PAUSE)->visible);
    // The end screen drops in from above to where the scene has it; the
    // blocker fades to its dimming and the cat out.
    auto* end = level->getNode<engine::Control>(SP::END_SCREEN);
    EXPECT_FLOAT_EQ(end->getPosition().y, LevelController::END_SCREEN_DROP_Y);
    // Long enough for the drop and both fades to have finished, so end values are compared and not
    // values on the way.
    seconds(1.05);
    EXPECT_FLOAT_EQ(end->getPosition().y, 0);
    EXPECT_FLOAT_EQ(level->getNode<engine::Node2D>(SP::INPUT_BLOCKER)->modulate.a,
                    LevelController::BLOCKER_DIM);
    EXPECT_FLOAT_EQ(level->cat()->modulate.a, 0);
}

TEST_F(EndScreenTest, LevelsWithoutRecordsStillSaveAndShowANumber) {
    struct Case {
        const char* what;
        const char* pack;
        int judged;
    };
    // The test pack has no track ids; a level with no judged note has no result.
    const Case cases[] = {{"test pack", "test", 4}, {"nothing judged", "vanilla", 0}};
    boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The score equals the number of judged notes, giving 4 / 4 = 100%. With nothing judged
        // the division would be 0 / 0, and the screen must show 0% instead; the 5 lives still give
        // 3 stars.
        LevelController* level = finished(5, c.judged, c.judged, c.pack, 0);
        std::filesystem::remove(director->savefilePath());
        // Taken after the level has started, so the comparison covers just what the win screen
        // changes.
        const nlohmann::json before = saves->getDictionary();
        engine::LogCapture log;
        level->drawWinScreen();
        const std::string accuracy = c.judged > 0 ? "100%" : "0%";
        EXPECT_TRUE(log.contains(level->name() + ": level ended with win, " + accuracy +
                                 " accuracy and 3 star rating"))
            << ::testing::PrintToString(log.lines());
        EXPECT_EQ(level->getNode<engine::Label>(SP::ACCURACY_SCORE)->getText(), accuracy);
        nlohmann::json after = saves->getDictionary();
        // The timestamp is dropped from both copies, so a save may renew it without failing the
        // comparison.
        after.erase("vcs_timestamp");
        nlohmann::json was = before;
        was.erase("vcs_timestamp");
        EXPECT_EQ(after, was);
        EXPECT_TRUE(saveFileExists());
        steps(1);
    }
}

TEST_F(EndScreenTest, LoseScreenPausesTheTrackAndKeepsNothing) {
    boot();
    LevelController* level = finished(5, 0, 0);
    // Lets the track get going, as a pause proves nothing on a track that never played. The score
    // is set after this wait so that the running level can't alter it: 1 of 4 is 25%.
    seconds(2);
    ASSERT_TRUE(level->trackPlayer()->isPlaying());
    level->score = 1;
    level->expiredNotes = 4;
    std::filesystem::remove(director->savefilePath());
    const nlohmann::json before = saves->getDictionary();
    level->lives = 0;
    level->drawLoseScreen();
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(level->trackPlayer()->isStreamPaused());
    EXPECT_TRUE(level->getNode<engine::AudioStreamPlayer>(SP::LOSE_SOUND)->isPlaying());
    EXPECT_FALSE(level->getNode<engine::AudioStreamPlayer>(SP::OVATIONS)->isPlaying());
    for (const char* shown : {SP::END_SCREEN, SP::LOSE_CAPTION, SP::INPUT_BLOCKER}) {
        EXPECT_TRUE(level->getNode<engine::Node2D>(shown)->visible) << shown;
    }
    for (const char* hidden :
         {SP::WIN_CAPTION, SP::VICTORY_LIGHT, Paths::BTN_PAUSE, SP::STARS[0], SP::STARS[1], SP::STARS[2]}) {
        EXPECT_FALSE(level->getNode<engine::Node2D>(hidden)->visible) << hidden;
    }
    EXPECT_EQ(level->getNode<engine::Label>(SP::ACCURACY_SCORE)->getText(), "25%");
    // Leaves time for a late write to show up. The whole dictionary is then compared, timestamp
    // included, because a loss must not save at all.
    seconds(3);
    EXPECT_EQ(saves->getDictionary(), before);
    EXPECT_FALSE(saveFileExists());
}

// Nothing here calls drawWinScreen(): the level has to judge its notes and draw the screen by
// itself, exactly once, within the 12 s.
TEST_F(EndScreenTest, AutoplayedLevelIsWonByTheWinTimerWithThreeStars) {
    boot();
    LevelController* level = play("vanilla", 1, 1);
    auto* player = root->addChild(std::make_unique<Autoplay>());
    player->target = level;
    engine::LogCapture log;
    seconds(12);
    EXPECT_TRUE(log.contains("LevelController: level ended with win, 100% accuracy and 3 star rating"))
        << ::testing::PrintToString(log.lines());
    EXPECT_EQ(level->winScreenDraws, 1);
    EXPECT_DOUBLE_EQ(stored("vanillatrack1_rating_md"), 3);
    EXPECT_DOUBLE_EQ(stored("vanillatrack1_accuracy_md"), 1);
}

// Every note is graded exactly once, and before the win screen stops the
// level: notes of length 9 to 15 are long platforms held for one tick, and
// a last hold of 2 s outlasts the win timer's 2 s.
struct AutoplayCase {
    // Becomes the end of the test's name, so GoogleTest requires it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    // The second number of a note is its length, and a smaller one is a longer hold: 1 is the hold
    // of 2 s, 9 to 15 last one tick.
    std::vector<Note> notes;
};

// Takes WithParamInterface rather than TestWithParam, which would bring in a second
// ::testing::Test base beside the fixture's.
class AutoplayWinTest : public EndScreenTest, public ::testing::WithParamInterface<AutoplayCase> {};

TEST_P(AutoplayWinTest, GradesEveryNoteOnceBeforeTheWin) {
    const std::vector<Note>& notes = GetParam().notes;
    boot({}, notes);
    LevelController* level = play("vanilla", 0, 0);
    auto* player = root->addChild(std::make_unique<Autoplay>());
    player->target = level;
    engine::LogCapture log;
    seconds(16);
    EXPECT_TRUE(log.contains("LevelController: level ended with win, 100% accuracy and 3 star rating"))
        << ::testing::PrintToString(log.lines());
    // A note graded twice would push this above the map's size, and a win drawn before the last
    // grade would leave it below. The score then shows that each grade was a full 1.
    EXPECT_EQ(level->expiredNotes, static_cast<int>(notes.size()));
    EXPECT_DOUBLE_EQ(level->score, static_cast<double>(notes.size()));
    EXPECT_DOUBLE_EQ(stored("vanillatrack0_accuracy_ez"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, AutoplayWinTest,
    ::testing::Values(AutoplayCase{"holds_of_one_tick", {{0, 9, 0}, {8, 12, 1}, {16, 15, 0}, {24, 16, 1}}},
                      AutoplayCase{"a_last_hold_of_two_seconds",
                                   {{0, 16, 0}, {8, 16, 1}, {16, 16, 0}, {24, 16, 1}, {32, 1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A difficulty with no notes cannot be played: after the intro the player
// is back on the track's details, in its world, with the notice in Play's
// place, and no record is written.
TEST_F(EndScreenTest, AnEmptyNoteListGoesBackToTheDetailsWithoutARecord) {
    struct Case {
        const char* pack;
        int difficulty;
        const char* ratingKey;
    };
    const Case cases[] = {{"vanilla", 2, "vanillatrack0_rating_hd"}, {"hell", 1, "helltrack0_rating_md"}};
    boot({}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        MainMenu* menu = findMainMenu(director);
        ASSERT_NE(menu, nullptr);
        // Hidden first, so that finding it visible later shows that the level's end brought it
        // back.
        menu->hide();
        LevelController* level = play(c.pack, 0, c.difficulty);
        ASSERT_NE(level, nullptr);
        // The level is gone by the end: only its name is kept.
        const std::string levelName(level->name());
        engine::LogCapture log;
        // The 2.5 s after the intro outlast the win timer's 2 s, so a win wrongly started would be
        // in the log by now. The level pointer must not be used from here on.
        seconds(LevelController::INTRO_TIME + 2.5);
        EXPECT_FALSE(log.contains(levelName + ": beatmap ended"));
        EXPECT_EQ(current(), nullptr);
        EXPECT_TRUE(menu->visible);
        EXPECT_EQ(menu->currentScreen, "level_details");
        EXPECT_EQ(menu->selectedContent, c.pack);
        // play() was given track 0; the menu counts levels from 1.
        EXPECT_EQ(menu->selectedLevelnum, 1);
        EXPECT_EQ(menu->selectedDiff, c.difficulty);
        EXPECT_FLOAT_EQ(menu->worldBackground(WorldTable::get(c.pack))->modulate.a, 1);
        EXPECT_FALSE(menu->getNode<engine::Node2D>("LevelDetails/BtnPlay")->visible);
        auto* notice = menu->getNode<engine::Node2D>("LevelDetails/NotPlayable");
        // Looks at the parents as well: the notice's own flag could be set while the details
        // screen around it is hidden.
        EXPECT_TRUE(notice->isVisibleInTree());
        EXPECT_EQ(notice->getNode<engine::Label>("Label")->getText(),
                  "This difficulty has no notes to play.");
        // Searches for the bare phrase, so a win counts whatever name the level logged it under.
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("level ended with win"), std::string::npos) << line;
        }
        EXPECT_DOUBLE_EQ(stored(c.ratingKey), 0);
    }
}

} // namespace
} // namespace tumblepaw::testing
