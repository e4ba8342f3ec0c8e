/*
 * Drives the cat frame by frame through a level and checks its state after exact frame counts:
 * jumps to short platforms, climbs on long ones, staggering, facing and animation speed. SetUp
 * fixes the tick length and adds the cat; shortAt and longAt then place platforms, and jumpTo and
 * climb link cat and platform before starting the move. framesUntilIdle advances the scene until
 * the move has ended, and a move of n frames is seen as over in frame n + 1. The last test checks
 * the two movement curves on their own, without a level.
 */
#include "classes/cat/cat.h"
#include "classes/cat/cat_scene.h"
#include "classes/content_packs/vanilla/long_platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/platform/level_stub.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tumblepaw {
namespace {

using testing::LevelFixture;

class CatTest : public ::testing::Test, public LevelFixture {
protected:
    void SetUp() override {
        level->tickLength = 0.125; // 120 BPM: 8 frames of 1/64 s a tick
        cat = addCat();
    }

    Platform* shortAt(float x, float y = 1500) {
        auto p = buildVanillaPlatformScene();
        p->position = {x, y};
        p->speed = 1000;
        p->tickLength = level->tickLength;
        return add(std::move(p));
    }
    // hold becomes the platform's tickLength, which the climb takes as its duration in seconds.
    LongPlatform* longAt(float x, double hold, float y = 1590) {
        auto p = buildVanillaLongPlatformScene();
        p->position = {x, y};
        p->speed = 1000;
        p->tickLength = hold;
        // The lane follows the side of the cat's start: 270 is left of 540 and gives lane 0, while
        // 810 and 540 itself give lane 1. The release test depends on 270 being lane 0.
        p->noteline = x < cat->startPos.x ? 0 : 1;
        return add(std::move(p));
    }
    // Links cat and platform in both directions and marks the platform as controlled before the
    // jump starts. overheadTicks is the tick distance from which the jump's length is derived.
    void jumpTo(Platform* p, int overheadTicks) {
        cat->currentPlatform = p;
        p->catRef = cat;
        p->controlled = true;
        cat->jumpToPlatform(p, overheadTicks);
    }
    void climb(LongPlatform* p) {
        cat->currentPlatform = p;
        p->catRef = cat;
        // Height of the hit line on which the climb has to end; the platform itself starts at 1590
        // by default.
        p->targetPos.y = 1600;
        p->controlled = true;
        cat->strafeToPlatform(p);
    }
    // Frames until the cat is idle again (at most `limit`).
    int framesUntilIdle(int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            // Advances before looking, so the smallest answer is 1, and tests that have already
            // run some frames subtract them from the expected count.
            frames(1);
            if (cat->status == Cat::IDLE) {
                return n;
            }
        }
        return -1;
    }

    Cat* cat = nullptr;
};

TEST_F(CatTest, StartsIdleAtTheCentreOfTheScreen) {
    EXPECT_FLOAT_EQ(cat->position.x, 1080.0f / 2);
    EXPECT_EQ(cat->startPos, cat->position);
    EXPECT_EQ(cat->status, Cat::IDLE);
    auto* anim = cat->getNode<engine::AnimationPlayer>("AnimationPlayer");
    EXPECT_EQ(anim->currentAnimation(), "idle_stand");
    for (const char* name : {"idle_stand", "jump1_prep", "jump1_channel", "RESET", "staggered_channel"}) {
        EXPECT_TRUE(anim->hasAnimation(name)) << name;
    }
    EXPECT_FALSE(cat->getNode<engine::Node2D>("Parts/Sunglasses")->visible);
}

// A jump lasts the tick distance to the next platform, at least one tick
// and at most three; the cat lands where the platform was, at its start height.
TEST_F(CatTest, JumpLastsOneToThreeTicks) {
    struct Case {
        int overheadTicks;
        int ticks;
    };
    // Two ticks last 0.25 s, which is 16 frames, so the cat is idle in frame 17. Distances 0 and 8
    // are clamped to 1 and 3 ticks.
    for (const Case& c : {Case{0, 1}, Case{2, 2}, Case{4, 3}, Case{8, 3}}) {
        SCOPED_TRACE(c.overheadTicks);
        Platform* p = shortAt(810);
        jumpTo(p, c.overheadTicks);
        EXPECT_EQ(cat->status, Cat::JUMPING);
        EXPECT_DOUBLE_EQ(cat->statusLimit, 0.125 * c.ticks);
        // The check sees statusActive = (n - 1) frames in frame n.
        EXPECT_EQ(framesUntilIdle(), 8 * c.ticks + 1);
        EXPECT_FLOAT_EQ(cat->position.x, 810);
        EXPECT_FLOAT_EQ(cat->position.y, cat->startPos.y);
        EXPECT_FALSE(cat->targetPlatform);

        // Back home for the next case.
        cat->position = cat->startPos;
        // queueFree takes effect when a frame runs, so the extra frame removes the platform before
        // the next case adds its own.
        p->queueFree();
        frames(1);
    }
}

TEST_F(CatTest, JumpRisesOnTheJumpCurve) {
    jumpTo(shortAt(810), 2);
    frames(9); // statusActive 8/64 of a 0.25 s jump: f = 0.5
    EXPECT_FLOAT_EQ(cat->position.y,
                    cat->startPos.y - static_cast<float>(140.0 * cat->jumpCurve.sample(0.5)));
    EXPECT_FLOAT_EQ(cat->position.x, 540 + (810 - 540) * 0.5f);
    // Needs the curve above about 0.71 at its middle (100 / 140), so a flat jump curve cannot
    // pass.
    EXPECT_GT(cat->startPos.y - cat->position.y, 100);
}

TEST_F(CatTest, HitDuringAJumpDropsToStartHeightAndJumpsOnFromWhereItIs) {
    jumpTo(shortAt(810), 4);
    frames(7);
    const float x = cat->position.x;
    // Makes sure the cat is in the air; otherwise the drop to start height would prove nothing.
    ASSERT_LT(cat->position.y, cat->startPos.y);
    jumpTo(shortAt(270), 4);
    EXPECT_FLOAT_EQ(cat->position.y, cat->startPos.y);
    EXPECT_EQ(cat->oldPos, engine::Vector2(x, cat->startPos.y));
    EXPECT_DOUBLE_EQ(cat->statusActive, 0);
    framesUntilIdle();
    EXPECT_FLOAT_EQ(cat->position.x, 270);
}

TEST_F(CatTest, FacesThePlatformAndKeepsItsFacingAtEqualX) {
    auto* stars = cat->getNode<engine::Node2D>("StaggeredParticles");
    struct Step {
        float platformX;
        float catScale;
        float starsScale;
    };
    // From the centre: left, then right, then straight above (unchanged).
    const Step steps[] = {{270, -0.9f, -1}, {810, 0.9f, 1}, {540, 0.9f, 1}};
    // The steps share one cat and its facing is not reset, which lets the third step show that the
    // facing is kept. The position is put back each time, because the facing depends on which side
    // of the cat the platform lies.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.platformX);
        cat->position = cat->startPos;
        jumpTo(shortAt(s.platformX), 1);
        EXPECT_FLOAT_EQ(cat->scale.x, s.catScale);
        EXPECT_FLOAT_EQ(stars->scale.x, s.starsScale);
    }
    cat->position = cat->startPos;
    jumpTo(shortAt(270), 1);
    cat->position = cat->startPos;
    cat->strafeToPlatform(longAt(540, 1.0));
    EXPECT_FLOAT_EQ(cat->scale.x, -0.9f);
    // A climb turns the cat but leaves the stars as they were.
    cat->position = cat->startPos;
    cat->strafeToPlatform(longAt(810, 1.0));
    EXPECT_FLOAT_EQ(cat->scale.x, 0.9f);
    EXPECT_FLOAT_EQ(stars->scale.x, -1);
}

TEST_F(CatTest, JumpSettlesTheShortPlatformUnderTheCatsHome) {
    Platform* p = shortAt(810);
    // Differs from the start position, so a target taken from where the cat is now would not match
    // startPos.
    cat->position = {700, 1400};
    jumpTo(p, 1);
    EXPECT_EQ(p->targetPos, cat->startPos);
}

TEST_F(CatTest, FullClimbEndsIdleOnTheHitLineStillHoldingThePlatform) {
    LongPlatform* p = longAt(270, 0.5);
    climb(p);
    EXPECT_EQ(cat->status, Cat::CLIMBING);
    EXPECT_DOUBLE_EQ(cat->statusLimit, 0.5);
    frames(14); // 13/64 s > 0.2 s: the climb's move is done
    EXPECT_FLOAT_EQ(cat->position.x, 270);
    EXPECT_FLOAT_EQ(cat->position.y, 1600);

    // 0.5 s is 32 frames and the end is seen in frame 33; 14 have already run, which leaves 19.
    EXPECT_EQ(framesUntilIdle(), 32 + 1 - 14);
    EXPECT_EQ(cat->currentPlatform.get(), p);
    EXPECT_FALSE(cat->targetPlatform);
    frames(30);
    EXPECT_FLOAT_EQ(cat->position.y, 1600);
}

TEST_F(CatTest, ReleasingOnlyTheHeldLaneLetsGo) {
    struct Case {
        const char* name;
        bool climbing; // else jumping
        int releasedLane;
        bool letsGo;
    };
    const Case cases[] = {
        {"held lane", true, 0, true},
        {"other lane", true, 1, false},
        {"during a jump", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cat->position = cat->startPos;
        PlatformBase* target = nullptr;
        if (c.climbing) {
            LongPlatform* p = longAt(270, 1.0);
            climb(p);
            target = p;
        } else {
            Platform* p = shortAt(270);
            // shortAt sets no lane, so the lane is set here to the released one: a jump must
            // ignore even a matching release.
            p->noteline = 0;
            jumpTo(p, 2);
            target = p;
        }
        const int before = cat->status;
        frames(2);
        cat->unstickFromPlatform(c.releasedLane);
        if (c.letsGo) {
            EXPECT_EQ(cat->status, Cat::IDLE);
            EXPECT_FALSE(cat->currentPlatform);
        } else {
            EXPECT_EQ(cat->status, before);
            EXPECT_EQ(cat->currentPlatform.get(), target);
        }
        // Lets a jump or climb still under way finish, so the next case starts from an idle cat.
        framesUntilIdle();
    }
}

TEST_F(CatTest, StatusChangeRestoresTheTintButNotTheOpacity) {
    cat->modulate.a = 0; // an end screen faded the cat out
    cat->setStatus(Cat::STAGGERED);
    EXPECT_EQ(cat->modulate, engine::Color(1, 0.4f, 0.4f, 0));
    EXPECT_EQ(framesUntilIdle(), 14); // 13/64 s is the first check at or past 0.2 s
    EXPECT_EQ(cat->modulate, engine::Color(1, 1, 1, 0));
}

TEST_F(CatTest, StaggerEffectFadesBackWithoutAStatusChange) {
    cat->getStaggered();
    EXPECT_EQ(cat->status, Cat::IDLE);
    EXPECT_FLOAT_EQ(cat->modulate.g, 0.4f);
    EXPECT_EQ(cat->getNode<engine::AnimationPlayer>("AnimationPlayer")->currentAnimation(), "RESET");
    // 6 frames are about 0.09 s, part of the way back. The 20 frames in total, about 0.31 s, must
    // complete the fade.
    frames(6);
    EXPECT_GT(cat->modulate.g, 0.4f);
    EXPECT_LT(cat->modulate.g, 1.0f);
    frames(14);
    EXPECT_FLOAT_EQ(cat->modulate.g, 1.0f);
    EXPECT_FLOAT_EQ(cat->modulate.b, 1.0f);
}

TEST_F(CatTest, StatusChangedCarriesTheTickDistance) {
    std::vector<std::optional<int>> seen;
    cat->status_changed.connect(nullptr, [&seen](std::optional<int> arg) { seen.push_back(arg); });
    jumpTo(shortAt(810), 5);
    framesUntilIdle();
    ASSERT_EQ(seen.size(), 2u);
    // The distance is passed on uncapped, although a jump over 5 ticks lasts only 3. The return to
    // idle carries no value.
    EXPECT_EQ(seen[0], std::optional<int>(5));
    EXPECT_EQ(seen[1], std::nullopt);
}

TEST_F(CatTest, AnimationSpeedFollowsTheBeat) {
    auto* anim = cat->getNode<engine::AnimationPlayer>("AnimationPlayer");
    // The speed is the inverse of the given time: 0.5 s gives 2.0. Zero has no inverse, so the
    // last speed stays.
    cat->setAnimationSpeed(0.125 * 4); // 120 BPM
    EXPECT_DOUBLE_EQ(anim->playbackSpeed, 2.0);
    cat->setAnimationSpeed(0); // no tempo: keeps the last speed
    EXPECT_DOUBLE_EQ(anim->playbackSpeed, 2.0);
}

TEST_F(CatTest, ReportsARefusedConnection) {
    engine::LogCapture log;
    auto other = buildCatScene();
    Cat* raw = other.get();
    // Takes the handler's name before the cat enters the tree, so the cat's own attempt on being
    // added is refused as ALREADY_CONNECTED and logged.
    ASSERT_EQ(raw->status_changed.connect(
                  raw, [](std::optional<int>) {}, "_onStatusChanged"),
              engine::Error::OK);
    add(std::move(other));
    EXPECT_TRUE(log.contains(raw->name() + ": status_changed connect error " +
                             std::to_string(engine::errorCode(engine::Error::ALREADY_CONNECTED))));
}

// The cat keeps references, never pointers: platforms freed under it (the
// level freed, a platform gone below the screen) are never touched again.
TEST_F(CatTest, OutlivesThePlatformsItStoodOn) {
    LongPlatform* p = longAt(270, 1.0);
    climb(p);
    frames(4);
    p->queueFree();
    frames(40);
    EXPECT_FALSE(cat->currentPlatform);
    // With the platform gone there is nothing to let go of, so the climb runs on to its time
    // limit: 64 frames, seen as over in frame 65, less the 44 already run.
    cat->unstickFromPlatform(0);
    EXPECT_EQ(framesUntilIdle(), 64 - 44 + 1);

    Platform* s = shortAt(810);
    jumpTo(s, 3);
    // The cat must still arrive at 810, so its landing place cannot be read from the platform
    // during the jump.
    s->queueFree();
    EXPECT_GT(framesUntilIdle(), 0);
    EXPECT_FLOAT_EQ(cat->position.x, 810);
}

// A jump that does not end at 0 leaves the cat floating or sunk at its
// landing; a climb curve that overshoots pushes it through the platform.
TEST(CatCurves, JumpLandsAtStartHeightAndClimbEndsOnThePlatform) {
    const engine::Curve jump = loadJumpCurve();
    const engine::Curve strafe = loadStrafeCurve();
    EXPECT_DOUBLE_EQ(jump.sample(0), 0);
    EXPECT_DOUBLE_EQ(jump.sample(1), 0);
    EXPECT_DOUBLE_EQ(strafe.sample(0), 0);
    EXPECT_DOUBLE_EQ(strafe.sample(1), 1);
    double peak = 0;
    double previous = 0;
    // Looks at 201 evenly spaced points: both curves stay within 0 and 1, and the climb curve
    // never goes back. A jump peak of 1 means that the full height of 140 is reached.
    for (int i = 0; i <= 200; ++i) {
        const double x = i / 200.0;
        peak = std::max(peak, jump.sample(x));
        EXPECT_GE(jump.sample(x), 0) << x;
        EXPECT_LE(jump.sample(x), 1) << x;
        EXPECT_GE(strafe.sample(x), previous) << x;
        EXPECT_LE(strafe.sample(x), 1) << x;
        previous = strafe.sample(x);
    }
    EXPECT_NEAR(peak, 1.0, 1e-9);
}

} // namespace
} // namespace tumblepaw
