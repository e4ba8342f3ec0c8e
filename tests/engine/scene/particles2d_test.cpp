/*
 * Steps particle emitters at sixty frames a second and counts how many particles live, whether the
 * emitter is still on, and how often it reports the end. The cases differ mainly in two settings:
 * one-shot or continuous, and explosiveness, where 1 releases everything at once and 0 spreads it
 * over the lifetime. An emitter stays idle until emitting is set or restart is called.
 */
#include "engine/scene/particles2d.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

namespace {

using engine::Particles2D;
using engine::SceneTree;

class ParticlesTest : public testing::Test {
protected:
    Particles2D* make(int amount, double lifetime, bool oneShot, double explosiveness) {
        auto p = std::make_unique<Particles2D>();
        p->amount = amount;
        p->lifetime = lifetime;
        p->oneShot = oneShot;
        p->explosiveness = explosiveness;
        // The lowest speed is above zero, so each particle must move, and the fixed seed makes two
        // emitters with equal settings comparable.
        p->initialVelocityMin = 100;
        p->initialVelocityMax = 200;
        p->setSeed(7);
        return tree.root()->addChild(std::move(p));
    }
    void run(double seconds) {
        // The half rounds to the nearest frame count, so that run(1.0 / 60) is one frame even if
        // the product falls just short of 1.
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) {
            tree.iterate(1.0 / 60);
        }
    }
    SceneTree tree;
};

TEST_F(ParticlesTest, OneShotBurstTurnsEmittingOffAndFinishesWhenTheLastDies) {
    Particles2D* p = make(12, 0.5, true, 1.0);
    int finished = 0;
    p->finished.connect(nullptr, [&] { ++finished; });
    run(0.1);
    EXPECT_FALSE(p->emitting) << "nothing until asked";
    EXPECT_EQ(p->aliveCount(), 0);
    p->emitting = true;
    run(1.0 / 60);
    EXPECT_EQ(p->aliveCount(), 12) << "explosive: all at once";
    EXPECT_FALSE(p->emitting) << "the burst is out";
    // About 0.42 s after the burst, still short of the 0.5 s lifetime. The next 0.2 s go past it.
    run(0.4);
    EXPECT_EQ(finished, 0);
    run(0.2);
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_EQ(finished, 1);
    run(1.0);
    EXPECT_EQ(finished, 1) << "finished comes once";
}

TEST_F(ParticlesTest, OneShotSpreadOverItsLifetimeStillFinishesOnce) {
    Particles2D* p = make(10, 1.0, true, 0.0);
    int finished = 0;
    p->finished.connect(nullptr, [&] { ++finished; });
    p->emitting = true;
    run(0.5);
    // Ten particles over one second make about five by the middle. One either way is allowed for
    // the frame edges.
    EXPECT_GE(p->aliveCount(), 4);
    EXPECT_LE(p->aliveCount(), 6);
    EXPECT_TRUE(p->emitting);
    run(2.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(p->emitting);
}

TEST_F(ParticlesTest, ContinuousEmitterKeepsAboutAmountAliveUntilSwitchedOff) {
    Particles2D* p = make(20, 1.0, false, 0.0);
    int finished = 0;
    p->finished.connect(nullptr, [&] { ++finished; });
    p->emitting = true;
    run(3.0);
    EXPECT_TRUE(p->emitting);
    // Twenty births a second with a life of one second balance at twenty alive.
    EXPECT_NEAR(p->aliveCount(), 20, 1);
    p->emitting = false;
    // Just longer than a lifetime, so even the last particle born is dead.
    run(1.1);
    EXPECT_EQ(p->aliveCount(), 0);
    EXPECT_EQ(finished, 0) << "only one-shots report finishing";
}

TEST_F(ParticlesTest, RestartBeginsAFreshBurstAndTheSeedMakesItRepeatable) {
    Particles2D* a = make(5, 1.0, true, 1.0);
    Particles2D* b = make(5, 1.0, true, 1.0);
    a->gravity = b->gravity = {0, 50};
    a->restart();
    b->restart();
    run(0.5);
    ASSERT_EQ(a->aliveCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_GT(a->particles()[i].velocity.length(), 0);
    }
    a->restart();
    // restart drops the living particles at once, but the new burst only comes with the next
    // frame.
    EXPECT_EQ(a->aliveCount(), 0);
    EXPECT_TRUE(a->emitting);
    run(1.0 / 60);
    EXPECT_EQ(a->aliveCount(), 5);
}

TEST_F(ParticlesTest, EmitterThatFreesItselfWhenFinishedIsGoneAtTheEndOfThatFrame) {
    Particles2D* p = make(4, 0.2, true, 1.0);
    engine::NodeRef<Particles2D> ref = p;
    int finished = 0;
    p->finished.connect(p, [&, p] {
        ++finished;
        // The handler runs while its own emitter is reporting, so it asks for a deferred free.
        // After the run only ref may be used to ask about the node.
        p->queueFree();
    });
    p->restart();
    run(1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(tree.root()->getChildCount(), 0);
}

} // namespace
