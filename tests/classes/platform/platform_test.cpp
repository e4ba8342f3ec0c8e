/*
 * Takes short platforms through their life in a stub level: laid out on entering the tree,
 * falling, hit and drawn under the cat, resting there, falling on and freeing themselves below the
 * screen. Tests spawn a platform, link it to the cat through a hit, then step frames of 1/64 s and
 * compare positions with values worked out by hand. Hit emitters appear as children of the level,
 * made by a factory that outlasts a single test, so a test that installs one has to clear it
 * again.
 */
#include "classes/content_packs/hell/platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/platform/hit_emitter.h"
#include "classes/platform/level_stub.h"
#include "classes/platform/platform.h"
#include "classes/platform/platform_scene.h"
#include "engine/scene/particles2d.h"

#include <gtest/gtest.h>

namespace tumblepaw {
namespace {

using testing::LevelFixture;

class PlatformTest : public ::testing::Test, public LevelFixture {
protected:
    // A short platform as the level spawns it: fields first, then added.
    Platform* spawn(std::unique_ptr<Platform> platform, float x = 270, float y = -100, double speed = 1000) {
        platform->position = {x, y};
        platform->speed = speed;
        platform->tickLength = level->tickLength;
        return add(std::move(platform));
    }
    Platform* spawnVanilla(float y = -100) { return spawn(buildVanillaPlatformScene(), 270, y); }

    // What the level does on a hit: the cat stands on it and jumps to it.
    void hit(Platform* platform, Cat* cat, int overheadTicks = 4) {
        // The cat and the platform are linked both ways before the jump starts. The platform hit
        // earlier keeps its own fields as they were; the tests expect it to fall on once the cat
        // has moved to another.
        cat->currentPlatform = platform;
        platform->catRef = cat;
        platform->controlled = true;
        cat->jumpToPlatform(platform, overheadTicks);
    }

    // Looks at the level's direct children alone, so particles nested inside a platform are not
    // counted, nor is a factory's plain node.
    int emittersInLevel() const {
        int n = 0;
        for (engine::Node* child : level->getChildren()) {
            n += dynamic_cast<engine::Particles2D*>(child) != nullptr ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PlatformTest, LayoutStretchesTheBodyToTheViewportWidth) {
    for (float width : {948.0f, 1080.0f, 1684.0f}) {
        SCOPED_TRACE(width);
        // Set before the spawn, because the layout is read straight afterwards without a frame in
        // between.
        tree.setViewportSize({width, 1920});
        Platform* p = spawnVanilla();
        auto* body = p->getNode<engine::Sprite>("SpriteBody");
        auto* sideLeft = p->getNode<engine::Sprite>("SideLeft");
        // The body is drawn for a width of 948, where the scale is 1; at 1080 it is about 1.139.
        const float scale = width / 948.0f;
        const float bodyWidth = static_cast<float>(body->texture.width()) * scale;

        EXPECT_FLOAT_EQ(body->scale.x, scale);
        // Only the body stretches. The side pieces keep their texture width, so the full width
        // adds them unscaled.
        EXPECT_FLOAT_EQ(p->rect.x, bodyWidth + 2.0f * static_cast<float>(sideLeft->texture.width()));
        EXPECT_FLOAT_EQ(p->rect.y, static_cast<float>(body->texture.height()) * body->scale.y);
        EXPECT_FLOAT_EQ(sideLeft->position.x, body->position.x - bodyWidth / 2);
        EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("SideRight")->position.x,
                        body->position.x + bodyWidth / 2);
        // The circles sit 15 pixels inside the body's edges, and that inset does not grow with the
        // viewport.
        EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("CircleL")->position.x, sideLeft->position.x + 15);
        EXPECT_FLOAT_EQ(p->getNode<engine::Node2D>("CircleR")->position.x,
                        body->position.x + bodyWidth / 2 - 15);
    }
}

TEST_F(PlatformTest, FallsAtItsSpeedUntilHit) {
    Platform* p = spawnVanilla();
    frames(32);
    // 32 frames are half a second, so the platform falls 500 pixels, from -100 to 400.
    EXPECT_FLOAT_EQ(p->position.y, -100.0f + 1000.0f * 0.5f);
    EXPECT_EQ(p->oldPos, p->position);
}

// The follow runs while its counter is below 0.2 s: with 1/64 s frames its
// last step is at f = 12/64 / 0.2 = 0.9375. Only a curve that has reached 1
// by then brings the platform onto its target.
TEST_F(PlatformTest, FollowReachesItsTargetOnlyWhereTheCurveReachesOne) {
    struct Case {
        const char* name;
        engine::Curve curve;
        // How much of the way from the hit position to the target is covered when the follow
        // stops.
        double fractionOfWay;
    };
    const Case cases[] = {
        {"scene curve", defaultFollowCurve(), 1.0},
        {"linear", engine::Curve::linear(), 0.9375},
        {"reaches one at 0.9", engine::Curve({{0, 0, 0, 0}, {0.9, 1, 0, 0}, {1, 1, 0, 0}}), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cat* cat = addCat();
        auto made = buildVanillaPlatformScene();
        made->followCurve = c.curve;
        Platform* p = spawn(std::move(made), 270, 1500);
        hit(p, cat);
        // Taken after the hit but before a frame runs, so it is where the follow starts.
        const float from = p->position.y;
        const float to = cat->startPos.y + 34.0f;

        frames(40);
        EXPECT_NEAR(p->position.y, from + (to - from) * c.fractionOfWay, 1e-3);
        // The light fades with time and not with the curve, so the same 0.0625 is left in each
        // case.
        EXPECT_NEAR(p->getNode<engine::Node2D>("LightArray")->modulate.a, 1.0 - 0.9375, 1e-6);
        // Both are removed before the next case, which brings a cat and a platform of its own.
        cat->queueFree();
        p->queueFree();
        frames(1);
    }
}

TEST_F(PlatformTest, MakesExactlyOneHitEmitterAtItsPositionThenTheEmitterFreesItself) {
    Cat* cat = addCat();
    Platform* p = spawnVanilla(1550);
    frames(1);
    hit(p, cat);
    // Noted before the next frame, since the follow then moves the platform while the emitter must
    // stay at the point of the hit. One frame of falling has already brought it to y = 1565.625.
    const engine::Vector2 at = p->position;
    frames(1);
    ASSERT_EQ(emittersInLevel(), 1);
    for (engine::Node* child : level->getChildren()) {
        if (auto* emitter = dynamic_cast<engine::Particles2D*>(child)) {
            EXPECT_EQ(emitter->position, at);
        }
    }
    // About half a second on, there is still one emitter, so later frames of the follow made no
    // more.
    frames(30);
    EXPECT_EQ(emittersInLevel(), 1);
    frames(3 * 64);
    EXPECT_EQ(emittersInLevel(), 0);
}

TEST_F(PlatformTest, HitEmitterComesFromTheInstalledFactory) {
    int made = 0;
    setHitEmitterFactory([&made](bool vanilla) {
        ++made;
        return std::make_unique<engine::Node2D>(vanilla ? "VanillaBurst" : "HellBurst");
    });
    Cat* cat = addCat();
    Platform* hell = spawn(buildHellPlatformScene(), 810, 1550);
    hit(hell, cat);
    frames(2);
    // The factory holds a reference to the local counter, so it has to go before the test returns.
    setHitEmitterFactory({});
    EXPECT_EQ(made, 1);
    EXPECT_NE(level->getNodeOrNull("HellBurst"), nullptr);
}

TEST_F(PlatformTest, RestsUnderTheCatUntilTheNextHitThenFallsAtItsSpeed) {
    Cat* cat = addCat();
    Platform* first = spawnVanilla(1560);
    hit(first, cat);
    frames(64);
    const float resting = cat->startPos.y + 34.0f;
    EXPECT_FLOAT_EQ(first->position.y, resting);

    Platform* second = spawn(buildVanillaPlatformScene(), 810, 1560);
    hit(second, cat);
    // A quarter of a second at 1000 pixels a second is 250 pixels, with the fall counted from the
    // first frame after the hit.
    frames(16);
    EXPECT_FLOAT_EQ(first->position.y, resting + 1000.0f * 16 * static_cast<float>(FRAME));
}

// A second hit inside the first one's 0.2 s follow: the follow still runs to
// its end, and each frame adds that frame's fall on top.
TEST_F(PlatformTest, FollowCutShortByAnotherHitRunsOnWhileFalling) {
    Cat* cat = addCat();
    auto made = buildVanillaPlatformScene();
    // A straight curve makes the platform's place partway through the follow easy to work out.
    made->followCurve = engine::Curve::linear();
    Platform* first = spawn(std::move(made), 270, 1500);
    hit(first, cat);
    frames(4);
    Platform* second = spawn(buildVanillaPlatformScene(), 810, 1560);
    hit(second, cat);
    frames(1);
    // Frame 5: follow step at f = 4/64 / 0.2, then one frame of fall.
    const float to = cat->startPos.y + 34.0f;
    const float f = (4.0f / 64.0f) / 0.2f;
    // f is 0.0625 / 0.2 = 0.3125 of the way to the target, and the frame's fall adds 15.625
    // pixels.
    EXPECT_NEAR(first->position.y, 1500 + (to - 1500) * f + 1000.0f / 64.0f, 1e-3);
    EXPECT_LT(first->followCounter, Platform::FOLLOW_TIME);
}

TEST_F(PlatformTest, FreesItselfOnlyOnceBelowTheScreenByAThousandPixels) {
    // At 100 px/s a frame moves it 1.5625 px: 2919.56, then 2921.13.
    Platform* p = spawn(buildVanillaPlatformScene(), 270, 1920 + 1000 - 2, 100);
    // The reference turns false once the platform is freed, where the plain pointer would dangle.
    engine::NodeRef<Platform> ref = p;
    frames(1);
    ASSERT_TRUE(ref);
    frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(PlatformTest, StandsStillWhilePaused) {
    Cat* cat = addCat();
    Platform* hitOne = spawnVanilla(1550);
    Platform* falling = spawn(buildVanillaPlatformScene(), 810, 400);
    // Already past the limit of 2920, so it would be freed in its first frame if the level were
    // running.
    Platform* below = spawn(buildVanillaPlatformScene(), 810, 3000);
    engine::NodeRef<Platform> belowRef = below;
    level->paused = true;
    // The hit is made during the pause: the links are set, but the follow and the burst have to
    // wait.
    hit(hitOne, cat);
    frames(32);

    EXPECT_FLOAT_EQ(hitOne->position.y, 1550);
    EXPECT_EQ(hitOne->followCounter, 0);
    EXPECT_FALSE(hitOne->particlesSpawned);
    EXPECT_EQ(emittersInLevel(), 0);
    EXPECT_FLOAT_EQ(falling->position.y, 400);
    EXPECT_TRUE(belowRef);

    level->paused = false;
    // One running frame is enough for the burst, the fall and the overdue freeing.
    frames(1);
    EXPECT_TRUE(hitOne->particlesSpawned);
    EXPECT_GT(falling->position.y, 400);
    EXPECT_FALSE(belowRef);
}

TEST_F(PlatformTest, HellMirrorsItsCrackAboutHalfTheTimeAndVanillaHasNone) {
    // A fixed seed makes the run repeatable, so the bounds below cannot fail by chance.
    engine::Random random(2024);
    int mirrored = 0;
    const int count = 200;
    for (int i = 0; i < count; ++i) {
        auto made = buildHellPlatformScene();
        // Handed over before the spawn, because the crack's scale is read right after it, with no
        // frame run.
        made->random = &random;
        Platform* p = spawn(std::move(made));
        const float sx = p->getNode<engine::Node2D>("SpriteBody/LavaCrack")->scale.x;
        ASSERT_TRUE(sx == 1.0f || sx == -1.0f);
        mirrored += sx < 0 ? 1 : 0;
        p->queueFree();
    }
    // Of 200 platforms, more than 70 and fewer than 130 must be mirrored.
    EXPECT_GT(mirrored, count * 35 / 100);
    EXPECT_LT(mirrored, count * 65 / 100);
    EXPECT_FALSE(spawnVanilla()->hasNode("SpriteBody/LavaCrack"));
}

} // namespace
} // namespace tumblepaw
