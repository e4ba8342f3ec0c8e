// One-shot emitters: they fire when they are created, stay while their
// burst is in the air and free themselves once it is over, however many
// platforms are hit.

#include "classes/content_packs/hell/platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/global/resource_loader.h"
#include "classes/oneshot_particles/hit_emitter_scene.h"
#include "classes/platform/hit_emitter.h"
#include "classes/platform/level_stub.h"

#include <gtest/gtest.h>

#include <functional>

namespace tumblepaw {
namespace {

using testing::LevelFixture;

class OneshotParticlesTest : public ::testing::Test, public LevelFixture {
protected:
    void SetUp() override {
        // Short platforms make the director's scenes, as in the game; the
        // director itself stays out of this tree.
        setHitEmitterFactory([this](bool vanilla) {
            return (vanilla ? director.CLS_HITEMITTER : director.CLS_HITEMITTER_HELL).instantiate();
        });
    }
    void TearDown() override { setHitEmitterFactory({}); }

    ResourceLoader director{"tests_words_for_a_save"};

    int emittersInTree() const {
        int n = 0;
        countIn(tree.root(), n);
        return n;
    }
    static void countIn(const engine::Node* node, int& n) {
        for (engine::Node* child : node->getChildren()) {
            n += dynamic_cast<OneshotParticles*>(child) != nullptr ? 1 : 0;
            countIn(child, n);
        }
    }
};

TEST_F(OneshotParticlesTest, AHitEmitterFiresOnceStaysWhileItsBurstFliesThenFreesItself) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<OneshotParticles>()> build;
    };
    const Case cases[] = {{"HitEmitter", buildHitEmitterScene}, {"HitEmitterHell", buildHitEmitterHellScene}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneshotParticles* emitter = add(c.build());
        engine::NodeRef<OneshotParticles> ref = emitter;
        EXPECT_EQ(emitter->name(), c.name);
        frames(1);
        ASSERT_TRUE(ref);
        EXPECT_EQ(emitter->aliveCount(), emitter->amount);
        EXPECT_FALSE(emitter->emitting); // the whole burst is out at once
        EXPECT_FALSE(emitter->isQueuedForDeletion());
        const int lifetimeFrames = static_cast<int>(emitter->lifetime / FRAME);
        frames(lifetimeFrames - 2);
        ASSERT_TRUE(ref);
        EXPECT_GT(emitter->aliveCount(), 0);
        frames(4);
        EXPECT_FALSE(ref);
        EXPECT_EQ(emittersInTree(), 0);
    }
}

TEST_F(OneshotParticlesTest, NoHitEmitterRemainsOnceItsBurstIsOverHoweverManyPlatformsAreHit) {
    Cat* cat = addCat();
    int made = 0;
    for (int i = 0; i < 60; ++i) {
        // Every few frames a platform of one pack or the other, in either lane.
        std::unique_ptr<Platform> p = i % 3 == 0 ? buildHellPlatformScene() : buildVanillaPlatformScene();
        p->position = {i % 2 == 0 ? 270.0f : 810.0f, 1550};
        p->speed = 1000;
        p->tickLength = level->tickLength;
        Platform* platform = add(std::move(p));
        cat->currentPlatform = platform;
        platform->catRef = cat;
        platform->controlled = true;
        cat->jumpToPlatform(platform, 2);
        frames(1 + i % 4);
        ++made;
        ASSERT_GE(emittersInTree(), 1);
    }
    EXPECT_EQ(made, 60);
    frames(64);
    EXPECT_EQ(emittersInTree(), 0);
}

} // namespace
} // namespace tumblepaw
