// The judgement: windows at their bounds, the two candidates, presses of
// both lanes, the pending press of the on-screen buttons, streaks, misses,
// lives, the HP bar and the rating.

#include "classes/level_controller/level_test_fixture.h"
#include "classes/long_platform/long_platform.h"
#include "engine/core/tween.h"
#include "engine/gui/base_button.h"
#include "engine/gui/control.h"
#include "engine/gui/label.h"

namespace tumblepaw {
namespace {

using testing::LevelTest;

// A standing level at 1000 px/s: t seconds of fall are t * 1000 px.
class JudgementTest : public LevelTest {
protected:
    JudgementTest() { makeStandingLevel(); }
    // A short platform whose centre is `seconds` of fall below (positive)
    // or above (negative) the hit line, past half its height.
    PlatformBase* shortAt(int lane, double seconds, int tick = 0) {
        PlatformBase* p = spawnAt({tick, 16, lane}, 0);
        double reach = p->rect.y / 2 + std::abs(seconds) * level->noteSpeed;
        p->position.y = static_cast<float>(level->hitLineY() + (seconds < 0 ? -reach : reach));
        return p;
    }
    double hitY() const { return level->hitLineY(); }
};

TEST_F(JudgementTest, WindowsGradeByDistanceBothBoundsIncluded) {
    struct Case {
        double seconds; // of fall from the hit line, past half the height
        double score;   // -1: the press hits nothing
        const char* why;
    };
    const Case cases[] = {
        {0.05, 1.0, "inside perfect"},
        {-0.05, 1.0, "inside perfect, above"},
        {0.075, 1.0, "perfect bound"},
        {0.1, 0.75, "good"},
        {-0.1, 0.75, "good, above"},
        {0.15, 0.75, "good bound"},
        {0.2, 0.5, "ok"},
        {-0.2, 0.5, "ok, above"},
        {0.25, 0.5, "validity bound"},
        {0.3, -1, "outside below"},
        {-0.3, -1, "outside above"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        level->score = 0;
        level->expiredNotes = 0;
        level->spawnedNotes.clear();
        PlatformBase* p = shortAt(0, c.seconds);
        // Exactly on the bound: the float position must land on it.
        ASSERT_EQ(level->isInWindow(*p, std::abs(c.seconds)), true);
        level->processInput(0);
        if (c.score < 0) {
            EXPECT_EQ(level->expiredNotes, 0);
            EXPECT_EQ(level->spawnedNotes.size(), 1u);
            EXPECT_FALSE(p->controlled);
        } else {
            EXPECT_DOUBLE_EQ(level->score, c.score);
            EXPECT_EQ(level->expiredNotes, 1);
            EXPECT_TRUE(level->spawnedNotes.empty());
            EXPECT_TRUE(p->controlled);
        }
        p->queueFree();
        steps(1);
    }
}

TEST_F(JudgementTest, APressThatHitsNothingChangesNothing) {
    shortAt(1, 0.0);
    level->hitStreak = 3;
    level->processInput(0);
    EXPECT_EQ(level->hitStreak, 3);
    EXPECT_EQ(level->expiredNotes, 0);
    EXPECT_EQ(level->lives, 5);
    EXPECT_EQ(effects.bounces, 0);
}

TEST_F(JudgementTest, SecondCandidateIsHitWhenTheFirstIsOfTheOtherLane) {
    PlatformBase* right = shortAt(1, 0.0, 0);
    PlatformBase* left = shortAt(0, 0.02, 1);
    level->processInput(0);
    EXPECT_TRUE(left->controlled);
    EXPECT_FALSE(right->controlled);
    ASSERT_EQ(level->spawnedNotes.size(), 1u);
    level->processInput(1);
    EXPECT_TRUE(right->controlled);
    EXPECT_EQ(level->cat()->currentPlatform.get(), right);
}

TEST_F(JudgementTest, AThirdPlatformIsNeverACandidate) {
    shortAt(1, -0.2, 0);
    shortAt(1, -0.1, 1);
    PlatformBase* third = shortAt(0, 0.0, 2);
    level->processInput(0);
    EXPECT_FALSE(third->controlled);
    EXPECT_EQ(level->expiredNotes, 0);
    // Once one before it is judged it moves up and can be hit.
    level->processInput(1);
    level->processInput(0);
    EXPECT_TRUE(third->controlled);
}

TEST_F(JudgementTest, BothLanesInOneUpdateJudgeLaneZeroFirst) {
    PlatformBase* left = shortAt(0, 0.0, 0);
    PlatformBase* right = shortAt(1, 0.0, 0);
    engine::servers().input.actionPress("player_right");
    engine::servers().input.actionPress("player_left");
    steps(1);
    EXPECT_TRUE(left->controlled);
    EXPECT_TRUE(right->controlled);
    EXPECT_EQ(level->expiredNotes, 2);
    // The right one was judged last, so the cat ends on it.
    EXPECT_EQ(level->cat()->currentPlatform.get(), right);
}

TEST_F(JudgementTest, JumpOverheadIsTheTickDistanceToTheNextPlatform) {
    PlatformBase* first = shortAt(0, 0.0, 8);
    shortAt(1, -0.3, 10);
    level->processInput(0);
    EXPECT_DOUBLE_EQ(level->cat()->statusLimit, level->tickLength * 2);
    EXPECT_EQ(first->catRef.get(), level->cat());
    // The last platform: an overhead of 4, which the cat caps at 3 ticks.
    level->spawnedNotes.back()->position.y = static_cast<float>(hitY());
    level->processInput(1);
    EXPECT_DOUBLE_EQ(level->cat()->statusLimit, level->tickLength * 3);
}

TEST_F(JudgementTest, PendingPressHitsWhenThePlatformEntersTheWindow) {
    PlatformBase* p = shortAt(0, -0.4);
    level->_BtnLeftPressed();
    steps(1); // still above the window: the press stays pending
    EXPECT_FALSE(p->controlled);
    EXPECT_EQ(level->preHold.x, 1);
    // Falls into the window's top: hit there, graded "ok".
    p->position.y = static_cast<float>(hitY() - (p->rect.y / 2 + 0.24 * level->noteSpeed));
    steps(1);
    EXPECT_TRUE(p->controlled);
    EXPECT_DOUBLE_EQ(level->score, 0.5);
    EXPECT_EQ(level->preHold.x, 0);
    EXPECT_EQ(level->preHold.y, 0);
    // A second platform of that lane needs a new press.
    PlatformBase* second = shortAt(0, 0.0, 4);
    steps(1);
    EXPECT_FALSE(second->controlled);
}

TEST_F(JudgementTest, PendingPressIsReplacedByTheOtherButtonAndClearedByARelease) {
    PlatformBase* left = shortAt(0, 0.0);
    level->_BtnLeftPressed();
    level->_BtnRightPressed();
    EXPECT_EQ(level->preHold, (engine::Vector2{1, 1}));
    level->processInput(1); // nothing of lane 1
    steps(1);
    EXPECT_FALSE(left->controlled);
    level->_BtnLeftReleased();
    EXPECT_EQ(level->preHold, (engine::Vector2{0, 0}));
}

TEST_F(JudgementTest, PendingPressOutlivesAPause) {
    PlatformBase* p = shortAt(0, -0.4);
    level->_BtnLeftPressed();
    level->pause();
    level->_BtnLeftReleased(); // ignored while paused
    EXPECT_EQ(level->preHold, (engine::Vector2{1, 0}));
    p->position.y = static_cast<float>(hitY());
    steps(1);
    EXPECT_FALSE(p->controlled); // no press is judged while paused
    level->unpause();
    steps(1);
    EXPECT_TRUE(p->controlled);
}

TEST_F(JudgementTest, EveryTenthHitOfAStreakFlashes) {
    auto hit = [this](int count) {
        for (int i = 0; i < count; ++i) {
            shortAt(0, 0.0, i);
            level->processInput(0);
        }
    };
    hit(25);
    EXPECT_EQ(effects.flashStreaks, (std::vector<int>{10, 20}));
    EXPECT_EQ(effects.bounces, 25);
    // A miss starts the count again: the next flash is at the tenth hit
    // after it, not at the thirtieth in all.
    shortAt(1, 0.3, 100);
    steps(1);
    EXPECT_EQ(level->hitStreak, 0);
    hit(12);
    EXPECT_EQ(effects.flashStreaks, (std::vector<int>{10, 20, 10}));
    EXPECT_EQ(level->hitStreak, 12);
    auto* counter = level->getNode(LevelController::Paths::ROW_COUNTER)->getNode<engine::Label>("Label");
    EXPECT_EQ(counter->getText(), "12");
}

TEST_F(JudgementTest, LiveAccuracyAfterOneGoodHit) {
    auto* label = level->getNode<engine::Label>(LevelController::Paths::ACCURACY_LABEL);
    const std::string before = label->getText();
    steps(2);
    EXPECT_EQ(label->getText(), before);
    shortAt(0, 0.1);
    level->processInput(0);
    steps(1);
    EXPECT_EQ(label->getText(), "75%");
}

TEST_F(JudgementTest, MissCostsALifeAndMovesTheHPBar) {
    auto* front = level->getNode<engine::Control>(LevelController::Paths::HP_BAR_FRONT);
    EXPECT_FLOAT_EQ(front->getSize().x, 305);
    level->hitStreak = 4;
    shortAt(0, 0.25);
    steps(1);
    EXPECT_EQ(level->lives, 4);
    EXPECT_EQ(level->expiredNotes, 1);
    EXPECT_EQ(level->hitStreak, 0);
    EXPECT_EQ(effects.greys, 1);
    EXPECT_EQ(engine::servers().os.vibrations(), (std::vector<int>{150}));
    EXPECT_TRUE(level->spawnedNotes.empty());
    // From 305 to 244 px over 0.5 s.
    steps(40);
    EXPECT_NEAR(front->getSize().x, 244, 0.5);
}

TEST_F(JudgementTest, OnlyTheFirstPlatformIsMissedPerUpdate) {
    shortAt(0, 0.4, 0);
    shortAt(1, 0.4, 0);
    steps(1);
    EXPECT_EQ(level->lives, 4);
    steps(1);
    EXPECT_EQ(level->lives, 3);
}

TEST_F(JudgementTest, TheLastLifeDrawsTheLoseScreenOnceAndEndsTheJudgement) {
    level->lives = 1;
    shortAt(0, 0.3, 0);
    shortAt(1, 0.3, 0); // past the miss line in the same tick
    PlatformBase* coming = shortAt(0, -0.1, 2);
    steps(1);
    EXPECT_EQ(level->lives, 0);
    EXPECT_EQ(level->loseScreenDraws, 1);
    EXPECT_TRUE(level->paused);
    EXPECT_TRUE(level->getNode<engine::BaseButton>(LevelController::Paths::BTN_PAUSE)->isDisabled());
    steps(30);
    EXPECT_EQ(level->lives, 0);
    EXPECT_EQ(level->expiredNotes, 1);
    EXPECT_EQ(level->loseScreenDraws, 1);
    // Standing still, never missed, never hit.
    const float y = coming->position.y;
    engine::servers().input.actionPress("player_left");
    steps(2);
    EXPECT_FLOAT_EQ(coming->position.y, y);
    EXPECT_FALSE(coming->controlled);
    // The HP bar went from 61 to 0.
    EXPECT_NEAR(level->getNode<engine::Control>(LevelController::Paths::HP_BAR_FRONT)->getSize().x, 0, 0.5);
}

TEST_F(JudgementTest, LongPlatformCountsAtThePressAndScoresAtTheEndOfItsHold) {
    PlatformBase* p = spawnAt({0, 8, 0}, 0);
    p->position.y = static_cast<float>(hitY());
    level->processInput(0);
    EXPECT_EQ(level->expiredNotes, 1);
    EXPECT_DOUBLE_EQ(level->score, 0);
    EXPECT_TRUE(p->controlled);
    EXPECT_FLOAT_EQ(p->targetPos.y, static_cast<float>(hitY()));
    EXPECT_EQ(level->cat()->status, Cat::CLIMBING);
    // Let go at once: the platform grades the short hold.
    engine::servers().input.actionPress("player_left");
    steps(1);
    engine::servers().input.actionRelease("player_left");
    steps(2);
    EXPECT_DOUBLE_EQ(level->score, 0.5);
}

TEST_F(JudgementTest, RatingFollowsTheLivesLeft) {
    const std::pair<int, int> cases[] = {{5, 3}, {4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 1}};
    for (auto [lives, stars] : cases) {
        level->lives = lives;
        EXPECT_EQ(level->calculateRating(), stars) << lives << " lives";
    }
}

TEST_F(JudgementTest, AFreedPlatformIsDroppedWithoutBeingTouched) {
    PlatformBase* p = shortAt(0, 0.0);
    p->queueFree();
    steps(1); // freed at the end of this frame, still listed
    ASSERT_EQ(level->spawnedNotes.size(), 1u);
    EXPECT_FALSE(level->spawnedNotes[0]);
    level->processInput(0);
    steps(1);
    EXPECT_TRUE(level->spawnedNotes.empty());
    EXPECT_EQ(level->lives, 5);
    EXPECT_EQ(level->expiredNotes, 0);
}

} // namespace
} // namespace tumblepaw
