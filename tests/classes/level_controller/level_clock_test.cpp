// The level clock: note speed and spawn offset, spawning, the delayed track
// start, pause, the end of the map and the live accuracy.

#include "classes/level_controller/accuracy_text.h"
#include "classes/level_controller/level_test_fixture.h"
#include "classes/long_platform/long_platform.h"
#include "classes/platform/platform.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/gui/base_button.h"
#include "engine/gui/label.h"

#include <cmath>

namespace tumblepaw {
namespace {

using testing::LevelTest;
using testing::makeBeatmap;

TEST_F(LevelTest, HitLineOfTheSceneIsAt1600) {
    makeLevel(makeBeatmap(120, {{0, 16, 0}}));
    EXPECT_DOUBLE_EQ(level->hitLineY(), 1600);
}

TEST_F(LevelTest, NoteSpeedAndSpawnOffsetAtAHitLineOf1600) {
    struct Case {
        int bpm;
        double scroll;
        double speed;
        double offset;
    };
    // The factor 0.125 / tickLength = BPM / 120 stops at 0.95 and 1.05.
    const Case cases[] = {{120, 0.4, 1080, 1665.0 / 1080}, {120, 0.0, 900, 1.85},
                          {90, 0.4, 1026, 1665.0 / 1026},  {160, 1.0, 1417.5, 1665.0 / 1417.5},
                          {114, 0.0, 855, 1665.0 / 855},   {126, 0.0, 945, 1665.0 / 945}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpm);
        SCOPED_TRACE(c.scroll);
        makeLevel(makeBeatmap(c.bpm, {{0, 16, 0}}), c.scroll);
        // The speeds fit (900 + 450 * scroll) times the limited factor. At 160 BPM and scroll 1.0
        // the factor 1.33 is cut to 1.05, and 1350 * 1.05 = 1417.5.
        EXPECT_NEAR(level->noteSpeed, c.speed, 1e-9);
        EXPECT_NEAR(level->spawnOffset, c.offset, 1e-9);
        // The countdown to the music starts at the full fall time, so a note of tick 0 gets to the
        // hit line as the track begins.
        EXPECT_DOUBLE_EQ(level->trackDelay, level->spawnOffset);
        // queueFree only takes effect as a frame ends, so one step has to run before the next case
        // builds its level.
        level->queueFree();
        steps(1);
    }
    EXPECT_NEAR(1665.0 / 1080, 1.5417, 1e-4);
}

TEST_F(LevelTest, SpawnsOnePlatformPerUpdateLaneZeroFirst) {
    // Two notes at tick 0 (both lanes), one at tick 5.
    makeLevel(makeBeatmap(120, {{0, 16, 0}, {0, 16, 1}, {5, 16, 0}}));
    // Both notes are due at once, yet each update spawns one, so the second lane comes a step
    // later.
    steps(1);
    ASSERT_EQ(level->spawnedNotes.size(), 1u);
    EXPECT_EQ(level->spawnedNotes[0]->noteline, 0);
    steps(1);
    ASSERT_EQ(level->spawnedNotes.size(), 2u);
    EXPECT_EQ(level->spawnedNotes[1]->noteline, 1);
    // Tick 5 at 120 BPM is 0.625 s: spawned in the first step past it.
    int stepsTaken = 2;
    while (level->spawnedNotes.size() < 3 && stepsTaken < 60) {
        steps(1);
        ++stepsTaken;
    }
    // 37 steps are 0.6167 s, still short of 0.625 s; 38 are 0.6333 s.
    EXPECT_EQ(stepsTaken, 38);
    const PlatformBase& third = *level->spawnedNotes[2].get();
    EXPECT_EQ(third.tickNum, 5);
    EXPECT_FLOAT_EQ(third.position.x, 1080.0f / 4);
}

TEST_F(LevelTest, SpawnedPlatformCarriesItsNoteAndHoldTime) {
    makeLevel(makeBeatmap(120, {{0, 8, 1}, {2, 16, 0}, {3, 1, 0}}));
    // Half a second is enough for all three: the last note, at tick 3, is due at 0.375 s.
    steps(30);
    ASSERT_EQ(level->spawnedNotes.size(), 3u);
    // The note's length chooses the class: 8 gives a platform to hold, 16 a short one. The cast
    // returns null if the wrong kind was spawned.
    auto* held = dynamic_cast<LongPlatform*>(level->spawnedNotes[0].get());
    ASSERT_NE(held, nullptr);
    EXPECT_DOUBLE_EQ(held->tickLength, 0.25); // 16 / 8 = 2 ticks of 0.125 s
    EXPECT_FLOAT_EQ(held->position.x, 1080.0f * 3 / 4);
    EXPECT_DOUBLE_EQ(held->speed, level->noteSpeed);
    auto* tap = dynamic_cast<Platform*>(level->spawnedNotes[1].get());
    ASSERT_NE(tap, nullptr);
    EXPECT_DOUBLE_EQ(tap->tickLength, level->tickLength);
    // The length divides 16, so a smaller number means a longer hold: 16 / 1 is 16 ticks, or 2 s.
    EXPECT_DOUBLE_EQ(level->spawnedNotes[2]->tickLength, 0.125 * 16);
}

TEST_F(LevelTest, TrackStartsWhenPlaytimeReachesTheSpawnOffset) {
    // The note at tick 400 is due at 50 s, which keeps the map running for the whole test.
    makeLevel(makeBeatmap(120, {{0, 16, 0}, {400, 16, 0}})); // offset 1.5417 s
    int started = -1;
    // Counting from 1 makes started the number of steps taken; the cap of 200 ends the loop if the
    // track does not start.
    for (int i = 1; i <= 200 && started < 0; ++i) {
        steps(1);
        if (track()->isPlaying()) {
            started = i;
        }
    }
    // The countdown runs in the same steps as the clock: 93 steps of 1/60 s
    // are the first to reach 1.5417 s.
    EXPECT_EQ(started, 93);
    // The start of the track does not reset the level's clock, which goes on from the first step.
    EXPECT_NEAR(level->playtime, started / 60.0, 1e-9);
    // Steps rarely land on the offset exactly: 93 of them make 1.55 s, so the countdown ends about
    // 0.008 s below zero.
    EXPECT_LE(level->trackDelay, 0.0);
}

TEST_F(LevelTest, TrackStartsEvenWhenEveryNoteSpawnedBeforeTheCountdownEnded) {
    // Both notes are out within half a second, long before the 1.54 s
    // countdown ends; the music still starts on time under them.
    makeLevel(makeBeatmap(120, {{0, 16, 0}, {2, 16, 1}}));
    int started = -1;
    for (int i = 1; i <= 200 && started < 0; ++i) {
        steps(1);
        if (track()->isPlaying()) {
            started = i;
        }
    }
    // The last note is due at 0.25 s and its spawn ends the play, so the countdown has to run on
    // without the playing flag.
    EXPECT_FALSE(level->playing);
    EXPECT_EQ(started, 93);
}

TEST_F(LevelTest, PauseDuringTheCountdownDelaysTheTrackByThePause) {
    makeLevel(makeBeatmap(120, {{0, 16, 0}, {400, 16, 0}}));
    steps(30);
    level->pause();
    const double playtime = level->playtime;
    const double delay = level->trackDelay;
    const float y = level->spawnedNotes[0]->position.y;
    steps(45);
    EXPECT_DOUBLE_EQ(level->playtime, playtime);
    EXPECT_DOUBLE_EQ(level->trackDelay, delay);
    EXPECT_FLOAT_EQ(level->spawnedNotes[0]->position.y, y);
    EXPECT_FALSE(track()->isPlaying());
    level->unpause();
    int more = 0;
    while (!track()->isPlaying() && more < 300) {
        steps(1);
        ++more;
    }
    // Only unpaused steps count: 63 are left after the first 30. Had the countdown run through the
    // pause, 18 would have been enough.
    EXPECT_EQ(30 + more, 93);
}

TEST_F(LevelTest, TrackResumesFromWhereItWasPaused) {
    makeLevel(makeBeatmap(120, {{0, 16, 0}, {900, 16, 0}}));
    // 93 steps bring the track to its start and 60 more let it play for about a second, so the
    // pause falls in the middle of the music.
    steps(93 + 60);
    ASSERT_TRUE(track()->isPlaying());
    level->pause();
    const double at = track()->getPlaybackPosition();
    steps(60);
    EXPECT_TRUE(track()->isStreamPaused());
    EXPECT_DOUBLE_EQ(track()->getPlaybackPosition(), at);
    level->unpause();
    steps(30);
    // 30 steps are half a second of music. The tolerance of one step allows for the frame in which
    // the track resumes.
    EXPECT_NEAR(track()->getPlaybackPosition(), at + 0.5, 1.0 / 60);
}

TEST_F(LevelTest, BeatmapEndsOnceAtTheLastSpawnAndTheWinTimerWaitsForTheLastJudgement) {
    engine::LogCapture log;
    makeLevel(makeBeatmap(120, {{0, 16, 0}, {1, 16, 1}}));
    // The second note is due at 0.125 s and spawns in step 8, so two more steps run in which a
    // repeated end would show in the log.
    steps(10);
    EXPECT_FALSE(level->playing);
    EXPECT_TRUE(level->allSpawned);
    int ended = 0;
    for (const std::string& line : log.lines()) {
        ended += line == "LevelController: beatmap ended" ? 1 : 0;
    }
    EXPECT_EQ(ended, 1);
    const double stopped = level->playtime;
    auto* winTimer = level->getNode<engine::Timer>(LevelController::Paths::WIN_TIMER);
    // Both platforms are still listed and unjudged, and that holds the win timer back although the
    // map has ended.
    EXPECT_TRUE(winTimer->isStopped());
    // While paused the end is not detected.
    level->spawnedNotes.clear();
    level->pause();
    steps(5);
    EXPECT_TRUE(winTimer->isStopped());
    level->unpause();
    steps(1);
    EXPECT_FALSE(winTimer->isStopped());
    // The flag comes down in the same step that starts the win timer.
    EXPECT_FALSE(level->allSpawned);
    // The clock stopped with the last spawn; neither the pause nor the steps after it moved it.
    EXPECT_DOUBLE_EQ(level->playtime, stopped);
    EXPECT_TRUE(level->getNode<engine::BaseButton>(LevelController::Paths::BTN_PAUSE)->isDisabled());
}

TEST_F(LevelTest, ALevelWithoutNotesEndsWithoutJudgingAnything) {
    engine::LogCapture log;
    makeLevel(makeBeatmap(120, {}));
    auto* label = level->getNode<engine::Label>(LevelController::Paths::ACCURACY_LABEL);
    const std::string before = label->getText();
    steps(5);
    EXPECT_TRUE(log.contains("LevelController: beatmap ended"));
    // With no platform to wait for, the win timer starts within five steps, well before the
    // countdown to the track is over.
    EXPECT_FALSE(level->getNode<engine::Timer>(LevelController::Paths::WIN_TIMER)->isStopped());
    EXPECT_EQ(level->expiredNotes, 0);
    // With no judged notes there is no accuracy to show, so the label keeps the text it had.
    EXPECT_EQ(label->getText(), before);
}

TEST_F(LevelTest, TrackNumberOutsideThePackGivesANoteLessLevel) {
    makeLevel(makeBeatmap(120, {{0, 16, 0}}));
    level->grabBeatmap(pack, 3, 0);
    // The level was built with one note, so a count of 0 shows that the failed lookup does not
    // leave the old map in place.
    EXPECT_EQ(level->noteCount(), 0);
    EXPECT_GT(level->noteSpeed, 0);
    // The offset is a distance divided by the speed, so a speed of 0 would make it infinite here.
    EXPECT_TRUE(std::isfinite(level->spawnOffset));
}

TEST(AccuracyText, CutsWithoutRounding) {
    struct Case {
        double fraction;
        const char* text;
        const char* number;
    };
    // The two functions differ: the text is cut after two decimals and loses trailing zeros, while
    // the number is rounded to six, so 2/3 gives 66.66% and 66.666667. The last case is not a
    // number, as 0 / 0 would be, and reads as zero in both.
    const Case cases[] = {{0.75, "75%", "75"},      {1.0, "100%", "100"},
                          {0.875, "87.5%", "87.5"}, {2.0 / 3.0, "66.66%", "66.666667"},
                          {0.0, "0%", "0"},         {0.123456789, "12.34%", "12.345679"},
                          {0.0 / 0.0, "0%", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(accuracyText(c.fraction), c.text);
        EXPECT_EQ(accuracyNumber(c.fraction), c.number);
    }
}

} // namespace
} // namespace tumblepaw
