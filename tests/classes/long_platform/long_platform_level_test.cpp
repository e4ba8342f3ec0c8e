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
    EXPECT_DOUBLE_EQ(level->score, 1.0); // 31 frames of 1 s: just past half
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
    // 22 frames of a 1 s hold: "good" (0.75), plus the short hit's "perfect".
    EXPECT_NEAR(held->controlledForTime, 22.0 / 60.0, 1e-9);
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
