/*
 * Drives long platforms against a stub level and checks the plates' layout, the grading of holds,
 * the fall and the pause. A hold test adds a cat and a platform, joins them with hit() and steps
 * frames: each unpaused frame adds to controlledForTime until the cat leaves or the hold time is
 * up, and the one grade then lands in the stub level's grades and score. A frame is 1/64 s, which
 * a double holds exactly, so sums such as 16 frames = 0.25 s can be compared right at a bound. At
 * the default 1000 px/s a frame moves 15.625 px.
 */
#include "classes/content_packs/hell/long_platform_scene.h"
#include "classes/content_packs/vanilla/long_platform_scene.h"
#include "classes/long_platform/long_platform.h"
#include "classes/platform/level_stub.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tumblepaw {
namespace {

using testing::LevelFixture;

constexpr float HIT_LINE_Y = 1600;

class LongPlatformTest : public ::testing::Test, public LevelFixture {
protected:
    // Speed and hold time are set before the platform is added, since the layout comes from their
    // product: 1 s at 1000 px/s puts the upper plate 1000 - 70 = 930 px above the lower one.
    LongPlatform* spawn(std::unique_ptr<LongPlatform> platform, double holdTime, float y = -100,
                        double speed = 1000) {
        platform->position = {270, y};
        platform->speed = speed;
        platform->tickLength = holdTime;
        return add(std::move(platform));
    }
    LongPlatform* spawnVanilla(double holdTime, float y = -100) {
        return spawn(buildVanillaLongPlatformScene(), holdTime, y);
    }

    // What the level does on a hit of a long platform.
    void hit(LongPlatform* platform, Cat* cat) {
        // The link goes both ways. The platform holds on only while the cat's currentPlatform
        // still points at it, so clearing or replacing that pointer is how the tests end a hold.
        cat->currentPlatform = platform;
        platform->catRef = cat;
        // The platform comes to rest at this height while held, so one spawned at 1590 settles on
        // 1600 instead of falling on.
        platform->targetPos.y = HIT_LINE_Y;
        platform->controlled = true;
        cat->strafeToPlatform(platform);
    }
};

TEST_F(LongPlatformTest, LayoutSpansTheHoldBetweenThePlates) {
    struct Case {
        float width;
        double hold;
        double speed;
    };
    for (const Case& c : {Case{948, 0.25, 1000}, Case{1080, 1.0, 1080}, Case{1684, 2.0, 1417.5}}) {
        SCOPED_TRACE(c.width);
        tree.setViewportSize({c.width, 1920});
        LongPlatform* p = spawn(buildVanillaLongPlatformScene(), c.hold, -100, c.speed);
        auto* bottom = p->getNode<engine::Sprite>("BottomBody");
        auto* top = p->getNode<engine::Sprite>("TopBody");
        auto* pillar = p->getNode<engine::Sprite>("PillarBody");
        const float scale = c.width / 948.0f;
        const float bodyWidth = static_cast<float>(bottom->texture.width()) * scale;
        // The plates lie one hold's worth of falling apart, less 70 px. For the first case that is
        // 0.25 * 1000 - 70 = 180 px, for the last 2 * 1417.5 - 70 = 2765 px.
        const float topY = bottom->position.y - static_cast<float>(c.hold * c.speed) + 70;

        EXPECT_FLOAT_EQ(top->scale.x, scale);
        EXPECT_FLOAT_EQ(top->position.y, topY);
        EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("TopRight")->position.y, topY);
        // The pillar starts at the lower plate and is stretched to reach the upper one, so its
        // vertical scale follows the distance and not the screen's width.
        EXPECT_FLOAT_EQ(pillar->scale.y,
                        (bottom->position.y - topY) / static_cast<float>(pillar->texture.height()));
        EXPECT_EQ(pillar->position, bottom->position);
        EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("TopLeft")->position.x, top->position.x - bodyWidth / 2);
        EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("BottomRight")->position.x,
                        bottom->position.x + bodyWidth / 2);
        // The 15 px inset is the same at every screen width, unlike the body's width. The side
        // pieces in the total width below also count at their plain texture width.
        EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("TopCircleR")->position.x,
                        top->position.x + bodyWidth / 2 - 15);
        EXPECT_FLOAT_EQ(
            p->rect.x,
            bodyWidth + 2.0f * static_cast<float>(p->getNode<engine::Sprite>("BottomLeft")->texture.width()));
    }
}

TEST_F(LongPlatformTest, FootprintPulsesWithTheFallAndHidesOnceHeld) {
    LongPlatform* p = spawnVanilla(1.0, 300);
    frames(3);
    // Taken from the position after the last move: three frames from 300 give 346.875, so the
    // scale is 0.2 + |sin(1.156)|, about 1.115. A footprint computed before the move would lag one
    // frame behind.
    const float s = 0.2f + std::abs(std::sin(p->position.y / 300.0f));
    auto* footprint = p->getNode<engine::Node2D>("Footprint");
    EXPECT_FLOAT_EQ(footprint->scale.x, s);
    EXPECT_FLOAT_EQ(footprint->scale.y, s);

    hit(p, addCat());
    frames(1);
    EXPECT_FALSE(footprint->visible);
}

// The hold fraction decides the one grade. The hold time is 1 s or a hair
// over, so the frames held land exactly on, or just below, 0.25 and 0.5.
// The hold runs from the hit to the moment the cat lets go.
TEST_F(LongPlatformTest, GradesTheHoldByTheFractionHeld) {
    struct Case {
        int framesHeld;
        double hold;
        const char* grade;
        double score;
    };
    const Case cases[] = {
        {1, 1.0, "ok", 0.5},        {16, 1.0001, "ok", 0.5},   {16, 1.0, "good", 0.75},
        {32, 1.0001, "good", 0.75}, {32, 1.0, "perfect", 1.0}, {48, 1.0, "perfect", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.framesHeld << " frames of " << c.hold << " s");
        level->score = 0;
        level->grades.clear();
        Cat* cat = addCat();
        LongPlatform* p = spawnVanilla(c.hold, 1590);
        hit(p, cat);
        frames(c.framesHeld);
        // Letting go grades nothing by itself; the platform notices the missing cat in the next
        // frame. That frame adds no time, so controlledForTime stays at exactly the frames held.
        cat->unstickFromPlatform(p->noteline);
        ASSERT_FALSE(cat->currentPlatform);
        frames(1);

        EXPECT_DOUBLE_EQ(p->controlledForTime, c.framesHeld * FRAME);
        ASSERT_EQ(level->grades, std::vector<std::string>{c.grade});
        EXPECT_DOUBLE_EQ(level->score, c.score);
        EXPECT_FALSE(p->controlled);
        // Both leave the tree before the next case, so that no earlier cat or platform takes part
        // in it.
        cat->queueFree();
        p->queueFree();
        frames(1);
    }
}

TEST_F(LongPlatformTest, FullHoldEndsByTimeWhileStillHeldAndIsGradedOnce) {
    Cat* cat = addCat();
    LongPlatform* p = spawnVanilla(0.5, 1590);
    auto* channel = p->getNode<engine::Particles2D>("ParticlesChannel");
    hit(p, cat);
    // One frame short of the 32 that make up 0.5 s: the hold, its particles and the missing grade
    // must all still stand.
    frames(31);
    EXPECT_TRUE(p->controlled);
    EXPECT_TRUE(channel->emitting);
    EXPECT_TRUE(level->grades.empty());

    frames(1);
    EXPECT_FALSE(p->controlled);
    EXPECT_FALSE(channel->emitting);
    EXPECT_EQ(level->grades, std::vector<std::string>{"perfect"});
    // Running out of time ends the hold but does not throw the cat off; it stays on the platform
    // until something else moves it.
    EXPECT_EQ(cat->currentPlatform.get(), p);

    // The end test stays true in every later frame; the grade is not repeated.
    frames(20);
    EXPECT_EQ(level->grades.size(), 1u);
    EXPECT_DOUBLE_EQ(level->score, 1.0);
}

TEST_F(LongPlatformTest, HeldPlateStaysOnTheHitLineWhileTheUpperPlateComesDown) {
    Cat* cat = addCat();
    LongPlatform* p = spawnVanilla(0.5, 1590);
    auto* top = p->getNode<engine::Node2D>("TopBody");
    auto* pillar = p->getNode<engine::Node2D>("PillarBody");
    const float topStart = top->position.y;
    hit(p, cat);
    frames(16);
    EXPECT_FLOAT_EQ(p->position.y, HIT_LINE_Y);
    // The upper plate comes down at full speed from the first held frame, 250 px in 16 frames,
    // although the platform itself only had 10 px left to the hit line.
    EXPECT_FLOAT_EQ(top->position.y, topStart + 1000.0f * 16 / 64);
    EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("TopCircleL")->position.y, top->position.y);

    // The last 70 px of a full hold: the upper plate passes the lower one.
    frames(16);
    // The upper plate started 430 px above the lower one and has come down 500 px, so it ends 70
    // px below it and the pillar's scale turns negative.
    EXPECT_LT(pillar->scale.y, 0.0f);
    EXPECT_FLOAT_EQ(top->position.y, 70.0f);

    // Let go: from the next frame on it falls from the hit line.
    frames(1);
    EXPECT_FLOAT_EQ(p->position.y, HIT_LINE_Y + 1000.0f / 64);
}

TEST_F(LongPlatformTest, AnotherHitEndsTheHoldAtOnceGradedBySoFar) {
    Cat* cat = addCat();
    LongPlatform* p = spawnVanilla(1.0, 1590);
    hit(p, cat);
    frames(20);
    LongPlatform* other = spawnVanilla(1.0, 1590);
    hit(other, cat);
    frames(1);
    // Unlike a release, a takeover by another platform still counts the frame that notices it: 20
    // + 1 frames are 0.328 of the hold, which is "good".
    EXPECT_DOUBLE_EQ(p->controlledForTime, 21 * FRAME);
    EXPECT_EQ(level->grades, std::vector<std::string>{"good"});
    EXPECT_FALSE(p->controlled);
    EXPECT_TRUE(other->controlled);
}

TEST_F(LongPlatformTest, NeverHitGivesNoGradeAndFreesItselfSixHundredBelowTheScreen) {
    // At 100 px/s: 2519.56, then 2521.13.
    LongPlatform* p = spawn(buildVanillaLongPlatformScene(), 0.5, 1920 + 600 - 2, 100);
    engine::NodeRef<LongPlatform> ref = p;
    frames(1);
    ASSERT_TRUE(ref);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(level->grades.empty());
}

TEST_F(LongPlatformTest, HoldStandsStillWhilePaused) {
    Cat* cat = addCat();
    LongPlatform* p = spawnVanilla(1.0, 1590);
    hit(p, cat);
    frames(8);
    level->paused = true;
    const float topY = p->getNode<engine::Node2D>("TopBody")->position.y;
    frames(64);
    // Only the 8 frames before the pause count, 0.125 s of a 1 s hold, hence the "ok" once the
    // level runs again.
    EXPECT_DOUBLE_EQ(p->controlledForTime, 8 * FRAME);
    EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("TopBody")->position.y, topY);
    EXPECT_TRUE(level->grades.empty());

    // A release while paused is only seen once the level runs again.
    cat->currentPlatform.reset();
    frames(4);
    EXPECT_TRUE(level->grades.empty());
    level->paused = false;
    frames(1);
    EXPECT_EQ(level->grades, std::vector<std::string>{"ok"});
}

TEST_F(LongPlatformTest, HellMirrorsExactlyOneOfItsTwoCracks) {
    engine::Random random(7);
    int topMirrored = 0;
    for (int i = 0; i < 100; ++i) {
        auto made = buildHellLongPlatformScene();
        // The generator must be in place before the platform is added, because the cracks are
        // checked right after that, with no frame stepped in between.
        made->random = &random;
        LongPlatform* p = spawn(std::move(made), 0.5);
        const bool top = p->getNode<engine::Node2D>("TopBody/LavaCrack")->scale.x < 0;
        const bool bottom = p->getNode<engine::Node2D>("BottomBody/LavaCrack")->scale.x < 0;
        ASSERT_NE(top, bottom);
        topMirrored += top ? 1 : 0;
        p->queueFree();
    }
    // The fixed seed makes the count repeatable. The wide bounds only ask that both cracks get
    // their turn, not for an even split.
    EXPECT_GT(topMirrored, 25);
    EXPECT_LT(topMirrored, 75);
    EXPECT_FALSE(spawnVanilla(0.5)->hasNode("TopBody/LavaCrack"));
}

} // namespace
} // namespace tumblepaw
