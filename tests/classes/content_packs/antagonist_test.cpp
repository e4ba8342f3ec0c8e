// The antagonists of both packs: where they stand, their animations and
// their speed, their hidden sunglasses, and a dance that lands on the beat.

#include "classes/cat/cat_scene.h"
#include "classes/content_packs/hell/antagonist_hell_scene.h"
#include "classes/content_packs/vanilla/antagonist_vanilla_scene.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <functional>

namespace tumblepaw {
namespace {

// Runs the same checks on the antagonists that the two builders in SCENES return, both handled
// through AntagonistVanilla pointers. The fixture owns a scene tree. A test adds an antagonist to
// its root, advances the tree by hand and reads back position, animation state, scale and
// rotation. Loops over SCENES end each pass with queueFree and one frame, so the next pass starts
// without the previous antagonist. The lean test uses the first entry alone, together with a cat.
struct Scene {
    const char* name;
    std::function<std::unique_ptr<AntagonistVanilla>()> build;
};

const Scene SCENES[] = {
    {"AntagonistVanilla", [] { return buildAntagonistVanillaScene(); }},
    {"AntagonistHell", [] { return buildAntagonistHellScene(); }},
};

class AntagonistTest : public ::testing::Test {
protected:
    AntagonistVanilla* add(const Scene& scene) { return tree.root()->addChild(scene.build()); }
    // The default step of 1/64 s is exact in binary, so 32 steps add up to exactly 0.5 s and beat
    // checks don't drift.
    void frames(int count, double frame = 1.0 / 64) {
        for (int i = 0; i < count; ++i) {
            tree.iterate(frame);
        }
    }
    engine::SceneTree tree;
};

TEST_F(AntagonistTest, StandsCentredFortyFivePercentDownAndIdles) {
    for (const Scene& scene : SCENES) {
        for (engine::Vector2 view : {engine::Vector2{1080, 1920}, engine::Vector2{948, 1920}, {1684, 1000}}) {
            SCOPED_TRACE(std::string(scene.name) + " " + std::to_string(view.x));
            // The size has to be set before the antagonist is added, because its position is
            // checked with no frame in between. A 1080x1920 view gives (540, 864).
            tree.setViewportSize(view);
            AntagonistVanilla* a = add(scene);
            EXPECT_FLOAT_EQ(a->position.x, view.x / 2);
            EXPECT_FLOAT_EQ(a->position.y, view.y * 0.45f);
            engine::AnimationPlayer* player = a->animationPlayer();
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->currentAnimation(), "idle");
            EXPECT_TRUE(player->isPlaying());
            for (const char* anim : {"idle", "dance", "RESET"}) {
                EXPECT_TRUE(player->hasAnimation(anim)) << anim;
            }
            auto* glasses = a->getNodeOrNull<engine::Node2D>("Parts/Mouth/Sunglasses");
            ASSERT_NE(glasses, nullptr);
            EXPECT_FALSE(glasses->visible);
            a->queueFree();
            frames(1);
        }
    }
}

TEST_F(AntagonistTest, AnimationSpeedIsOneAuthoredSecondPerBeat) {
    for (const Scene& scene : SCENES) {
        SCOPED_TRACE(scene.name);
        AntagonistVanilla* a = add(scene);
        // Half a second per beat must play one authored second in that time, hence 1 / 0.5 = 2.0.
        a->setAnimationSpeed(0.5); // 120 BPM
        EXPECT_DOUBLE_EQ(a->animationPlayer()->playbackSpeed, 2.0);
        a->setAnimationSpeed(0); // a track without a tempo keeps the last speed
        EXPECT_DOUBLE_EQ(a->animationPlayer()->playbackSpeed, 2.0);
        a->queueFree();
        frames(1);
    }
}

TEST_F(AntagonistTest, TheDanceDropsOntoEveryBeatAndResetStandsItStraight) {
    for (const Scene& scene : SCENES) {
        SCOPED_TRACE(scene.name);
        AntagonistVanilla* a = add(scene);
        auto* parts = a->getNode<engine::Node2D>("Parts");
        // Taken before any frame runs, as the standing pose that the landings and the final RESET
        // are compared with.
        const engine::Vector2 rest = parts->position;
        engine::AnimationPlayer* player = a->animationPlayer();
        a->setAnimationSpeed(0.5); // beats every 32 frames of 1/64 s
        player->play("RESET");
        player->queue("dance");
        frames(2);
        ASSERT_EQ(player->currentAnimation(), "dance");
        // Part of the two frames above may already have gone into the dance. Going back to 0 puts
        // beat 1 exactly 32 frames ahead: 31 in the air and one for the landing.
        player->seek(0, true);
        for (int beat = 1; beat <= 4; ++beat) {
            // Between two beats it is up in the air, stretched at some point...
            float highest = rest.y;
            bool stretched = false;
            for (int f = 0; f < 31; ++f) {
                frames(1);
                // Y grows downwards, so the smallest value is the highest point.
                highest = std::min(highest, parts->position.y);
                stretched = stretched || parts->scale.x < parts->scale.y;
                EXPECT_LT(parts->position.y, rest.y) << beat << " " << f;
            }
            EXPECT_LT(highest, rest.y - 10) << beat;
            EXPECT_TRUE(stretched) << beat;
            // ...and on the beat it lands on its feet, squashed.
            frames(1);
            EXPECT_NEAR(parts->position.y, rest.y, 0.5) << beat;
            EXPECT_GT(parts->scale.x, parts->scale.y) << beat;
        }
        player->play("RESET");
        frames(2);
        EXPECT_EQ(parts->position, rest);
        EXPECT_EQ(parts->scale, (engine::Vector2{1, 1}));
        EXPECT_FLOAT_EQ(parts->rotation, 0);
        a->queueFree();
        frames(1);
    }
}

TEST_F(AntagonistTest, LeansTowardsTheCatsSideButNoFurtherThanItsLimit) {
    AntagonistVanilla* a = add(SCENES[0]);
    auto* cat = tree.root()->addChild(buildCatScene());
    a->catRef = cat;
    for (float x : {100.0f, 980.0f}) {
        cat->position.x = x;
        frames(128);
        // Multiplying the rotation by this sign makes a lean towards the cat positive on either
        // side, so one lower bound serves both.
        const float side = x < a->position.x ? -1.0f : 1.0f;
        EXPECT_GT(a->rotation * side, AntagonistVanilla::MAX_LEAN * 0.5f) << x;
        EXPECT_LE(std::abs(a->rotation), AntagonistVanilla::MAX_LEAN) << x;
    }
    // catRef is not reset here. With the cat gone, the antagonist must straighten up by itself
    // within 128 frames, or 2 s.
    cat->queueFree();
    frames(128);
    EXPECT_NEAR(a->rotation, 0, 1e-3);
}

} // namespace
} // namespace tumblepaw
