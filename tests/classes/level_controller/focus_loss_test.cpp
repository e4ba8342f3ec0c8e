// A phone's manners: a level in play that loses the player's attention (the
// window's focus, the app sent to the background) pauses into its pause
// menu with its music, stays paused when the attention comes back, and its
// judgement does not count the time away.

#include "screens_test_fixture.h"

#include "classes/platform/platform_base.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/servers/servers.h"

namespace tumblepaw::testing {
namespace {

using SP = LevelController::ScreenPaths;
using Paths = LevelController::Paths;

class FocusLossTest : public ScreensTest {
protected:
    void loseFocus() {
        tree->pushInputEvent(engine::InputEvent::focusLost());
        steps(1);
    }
    void gainFocus() {
        tree->pushInputEvent(engine::InputEvent::focusGained());
        steps(1);
    }
    bool pauseMenuShown(LevelController& level) const {
        return level.getNode<engine::Node2D>(SP::PAUSE_MENU)->visible &&
               level.getNode<engine::Node2D>(SP::INPUT_BLOCKER)->visible;
    }
    // Steps until the oldest platform is within `seconds` of the hit line.
    void untilAtHitLine(LevelController& level, double seconds) {
        for (int i = 0; i < 600; ++i) {
            if (!level.spawnedNotes.empty() && level.spawnedNotes.front() &&
                level.isInWindow(*level.spawnedNotes.front().get(), seconds)) {
                return;
            }
            steps(1);
        }
        FAIL() << "no platform reached the hit line";
    }
};

TEST_F(FocusLossTest, ALevelPausedByALostFocusStaysPausedAndLosesNoTime) {
    boot();
    LevelController* level = play("vanilla");
    // The track has started, the first platform has gone by unhit, the
    // second is on its way down.
    seconds(LevelController::INTRO_TIME + 1.9);
    ASSERT_TRUE(level->playing);
    ASSERT_FALSE(level->spawnedNotes.empty());
    engine::AudioStreamPlayer* track = level->trackPlayer();
    ASSERT_TRUE(track->isPlaying());

    loseFocus();
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(pauseMenuShown(*level));
    EXPECT_TRUE(track->isStreamPaused());
    const double clock = level->playtime;
    const double music = track->getPlaybackPosition();
    const float fallen = level->spawnedNotes.front()->position.y;
    const int lives = level->lives;
    const int judged = level->expiredNotes;
    const double score = level->score;

    // Ten seconds away, then back: nothing resumes by itself.
    seconds(10);
    gainFocus();
    seconds(3);
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(pauseMenuShown(*level));
    EXPECT_EQ(level->playtime, clock);
    EXPECT_EQ(track->getPlaybackPosition(), music);
    EXPECT_EQ(level->spawnedNotes.front()->position.y, fallen);
    EXPECT_EQ(level->lives, lives);
    EXPECT_EQ(level->expiredNotes, judged);

    // The player resumes; a press as the platform crosses the hit line is
    // as perfect as it would have been without the time away.
    tap(*level->getNode<engine::Control>(SP::PAUSE_BTN_CONTINUE));
    EXPECT_FALSE(level->paused);
    EXPECT_FALSE(track->isStreamPaused());
    untilAtHitLine(*level, LevelController::NOTE_SCORE_PERFECT / 2);
    const int lane = level->spawnedNotes.front()->noteline;
    engine::servers().input.actionPress(lane == 0 ? "player_left" : "player_right");
    steps(1);
    EXPECT_EQ(level->expiredNotes, judged + 1);
    EXPECT_DOUBLE_EQ(level->score, score + 1.0);
}

TEST_F(FocusLossTest, ALossDuringTheIntroPausesAsThePlayStartsUnlessThePlayerIsBack) {
    struct Case {
        const char* what;
        bool backBeforeTheEnd;
        bool pausedAfter;
    };
    const Case cases[] = {
        {"still away when the intro ends", false, true},
        {"back before the intro ends", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boot();
        LevelController* level = play("vanilla");
        seconds(0.5);
        loseFocus();
        EXPECT_FALSE(level->paused) << "the intro plays on";
        if (c.backBeforeTheEnd) {
            gainFocus();
        }
        seconds(LevelController::INTRO_TIME);
        EXPECT_TRUE(level->playing);
        EXPECT_EQ(level->paused, c.pausedAfter);
        EXPECT_EQ(pauseMenuShown(*level), c.pausedAfter);
        if (!c.backBeforeTheEnd) {
            gainFocus();
        }
        director->queueFree();
        steps(1);
    }
}

TEST_F(FocusLossTest, ALevelNotInPlayIsLeftAsItIs) {
    boot();
    LevelController* level = play("vanilla");
    seconds(LevelController::INTRO_TIME + 0.5);
    // Paused by the player: the loss changes nothing, the return resumes nothing.
    tap(*level->getNode<engine::Control>(Paths::BTN_PAUSE));
    ASSERT_TRUE(level->paused);
    loseFocus();
    gainFocus();
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(pauseMenuShown(*level));
    // A loss repeated by the platform (the window, then the app) counts once:
    // the second does not close the menu the first opened.
    tap(*level->getNode<engine::Control>(SP::PAUSE_BTN_CONTINUE));
    ASSERT_FALSE(level->paused);
    loseFocus();
    loseFocus();
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(pauseMenuShown(*level));
}

} // namespace
} // namespace tumblepaw::testing
