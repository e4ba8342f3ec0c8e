// Long and short platforms under the real level controller: presses and
// releases through the input actions, the grade reaching the level's score,
// the level's pause, and a level freed in the middle of a hold.

#include "classes/level_controller/level_test_fixture.h"
#include "classes/long_platform/long_platform.h"
#include "classes/platform/platform.h"

namespace tumblepaw {
namespace {

using testing::LevelTest;

// 120 BPM: a tick is 0.125 s, so a note of length 2 is held for 1 s. The
// clock stands; platforms are spawned by the test.
class PlatformLevelTest : public LevelTest {
protected:
    PlatformLevelTest() { makeStandingLevel(); }
    LongPlatform* longOnHitLine(int lane) {
        auto* p = dynamic_cast<LongPlatform*>(spawnAt({0, 2, lane}, level->hitLineY()));
        EXPECT_NE(p, nullptr);
        return p;
    }
    static void press(const char* action) { engine::servers().input.actionPress(action); }
    static void release(const char* action) { engine::servers().input.actionRelease(action); }
};

TEST_F(PlatformLevelTest, ReleaseOfTheLaneEndsTheHoldAndGradesItIntoTheScore) {
    LongPlatform* p = longOnHitLine(0);
    ASSERT_DOUBLE_EQ(p->tickLength, 1.0);
    press("player_left");
    steps(30);
    release("player_left");
    steps(1);
    EXPECT_EQ(level->expiredNotes, 1);
    EXPECT_DOUBLE_EQ(level->score, 1.0); // 30 steps of 1 s, from hit to release: exactly half
    EXPECT_FALSE(level->cat()->currentPlatform);
    steps(30);
    EXPECT_DOUBLE_EQ(level->score, 1.0);
}

TEST_F(PlatformLevelTest, HitInTheOtherLaneEndsTheHoldGradedByTheTimeSoFar) {
    LongPlatform* held = longOnHitLine(0);
    press("player_left");
    steps(21);
    spawnAt({8, 16, 1}, level->hitLineY());
    press("player_right");
    steps(1);
    // Held from the step of its hit to the step of the other hit: 21 steps
    // of a 1 s hold, "good" (0.75), plus the short hit's "perfect".
    EXPECT_NEAR(held->controlledForTime, 21.0 / 60.0, 1e-9);
    EXPECT_FALSE(held->controlled);
    EXPECT_DOUBLE_EQ(level->score, 1.75);
    EXPECT_EQ(level->expiredNotes, 2);
}

TEST_F(PlatformLevelTest, PauseFreezesAHoldAndItsPlates) {
    LongPlatform* p = longOnHitLine(1);
    press("player_right");
    steps(10);
    level->pause();
    const double held = p->controlledForTime;
    const float topY = p->getNode<engine::Node2D>("TopBody")->position.y;
    steps(120);
    EXPECT_DOUBLE_EQ(p->controlledForTime, held);
    EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("TopBody")->position.y, topY);
    EXPECT_DOUBLE_EQ(level->score, 0);
    level->unpause();
    steps(1);
    EXPECT_GT(p->controlledForTime, held);
}

// A hold is measured on the level's clock in whole steps, so exact
// fractions land on their bounds: a full hold ends in the very step its time
// is up (a running sum of 1/60 s frames falls short of 0.5 s and 2 s and
// would hold one frame more), and a release a quarter or half of the way
// through gets the higher grade.
TEST_F(PlatformLevelTest, HoldFractionsLandExactlyOnTheirBounds) {
    struct Case {
        int length;       // 120 BPM: length 1 holds 2 s, 2 holds 1 s, 4 holds 0.5 s
        int releaseAfter; // steps held before the release; 0: never released
        int gradedAfter;  // steps from the press to the grade
        double score;
    };
    const Case cases[] = {
        {1, 0, 120, 1.0}, {2, 0, 60, 1.0},  {4, 0, 30, 1.0},  {1, 30, 31, 0.75},
        {1, 29, 30, 0.5}, {1, 60, 61, 1.0}, {4, 15, 16, 1.0}, {4, 7, 8, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "length " << c.length << ", released after " << c.releaseAfter);
        level->score = 0;
        auto* p = dynamic_cast<LongPlatform*>(spawnAt({0, c.length, 0}, level->hitLineY()));
        ASSERT_NE(p, nullptr);
        press("player_left");
        // Counted in fixed steps, which frames of 1/60 s do not always match.
        const uint64_t pressed = tree->physicsTicks();
        int stepsRun = 0;
        while (!p->scoreSent && stepsRun < 200) {
            if (stepsRun == c.releaseAfter && c.releaseAfter > 0) {
                release("player_left");
            }
            while (tree->physicsTicks() == pressed + static_cast<uint64_t>(stepsRun)) {
                steps(1);
            }
            ++stepsRun;
        }
        EXPECT_EQ(stepsRun, c.gradedAfter);
        EXPECT_DOUBLE_EQ(level->score, c.score);
        if (c.releaseAfter == 0) {
            release("player_left");
        }
        steps(1);
        p->queueFree();
        steps(1);
    }
}

// A pause does not hand out a free "perfect": letting go during the pause,
// or after it once the cat's climb has run out, ends the hold at the
// fraction held before the pause.
TEST_F(PlatformLevelTest, ALaneLetGoDuringOrAfterAPauseEndsTheHoldWhereItWas) {
    enum class When { DURING_THE_PAUSE, AFTER_IT };
    for (When when : {When::DURING_THE_PAUSE, When::AFTER_IT}) {
        SCOPED_TRACE(when == When::DURING_THE_PAUSE ? "during" : "after");
        level->score = 0;
        LongPlatform* p = longOnHitLine(0); // 1 s
        // The level frees the platform once it has fallen past the screen.
        const engine::NodeRef<LongPlatform> alive(p);
        press("player_left");
        steps(10); // the hit's step and nine more: 10 steps held
        level->pause();
        steps(90); // longer than the cat's climb of 1 s
        if (when == When::DURING_THE_PAUSE) {
            release("player_left");
            steps(5);
            EXPECT_DOUBLE_EQ(level->score, 0) << "a paused level grades nothing";
            level->unpause();
        } else {
            level->unpause();
            release("player_left");
        }
        steps(2);
        EXPECT_TRUE(p->scoreSent);
        EXPECT_NEAR(p->controlledForTime, 10.0 / 60, 1e-9);
        EXPECT_DOUBLE_EQ(level->score, 0.5) << "a sixth of the hold is \"ok\"";
        EXPECT_FALSE(level->cat()->currentPlatform);
        steps(70);
        EXPECT_DOUBLE_EQ(level->score, 0.5);
        if (LongPlatform* still = alive.get()) {
            still->queueFree();
        }
        steps(1);
    }
}

// Freeing the level takes its platforms, cat and emitters with it in one
// frame; nothing of the level may be touched after that (sanitizer builds
// catch any use after free here).
TEST_F(PlatformLevelTest, LevelFreedDuringAHoldAndAJumpLeavesNothingBehind) {
    LongPlatform* p = longOnHitLine(0);
    press("player_left");
    steps(5);
    spawnAt({8, 16, 1}, level->hitLineY());
    press("player_right");
    steps(2);
    engine::NodeRef<LongPlatform> ref = p;
    engine::NodeRef<Cat> cat = level->cat();
    level->queueFree();
    steps(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cat);
    release("player_left");
    release("player_right");
    steps(5);
}

} // namespace
} // namespace tumblepaw
