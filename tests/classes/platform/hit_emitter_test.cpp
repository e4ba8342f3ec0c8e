// Where a hit platform's emitter comes from when no director is in the tree:
// the pack's own hit emitter scene, so a hit looks the same with or without
// the director.

#include "classes/oneshot_particles/hit_emitter_scene.h"
#include "classes/platform/hit_emitter.h"
#include "classes/platform/level_stub.h"

#include <gtest/gtest.h>

#include <functional>

namespace tumblepaw {
namespace {

using testing::LevelFixture;

TEST(HitEmitter, WithoutTheDirectorEachPackGetsItsOwnHitEmitterScene) {
    struct Case {
        bool vanilla;
        std::function<std::unique_ptr<OneshotParticles>()> scene;
    };
    const Case cases[] = {{true, buildHitEmitterScene}, {false, buildHitEmitterHellScene}};
    LevelFixture fixture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vanilla ? "vanilla" : "hell");
        std::unique_ptr<engine::Node> made = instantiateHitEmitter(c.vanilla, fixture.level);
        const std::unique_ptr<OneshotParticles> want = c.scene();
        const auto* got = dynamic_cast<const OneshotParticles*>(made.get());
        ASSERT_NE(got, nullptr) << "not a one-shot emitter";
        EXPECT_EQ(got->name(), want->name());
        EXPECT_EQ(got->amount, want->amount);
        EXPECT_DOUBLE_EQ(got->lifetime, want->lifetime);
        EXPECT_DOUBLE_EQ(got->initialVelocityMax, want->initialVelocityMax);
        EXPECT_EQ(got->getChildren().size(), want->getChildren().size());
        EXPECT_NE(got->getNodeOrNull("Puff"), nullptr);
    }
}

} // namespace
} // namespace tumblepaw
