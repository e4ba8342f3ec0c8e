// The decorative cat: its three modes, the press that makes it jump on the
// main menu only, the idle that comes back half a second after the last
// press, and the star emitter mirrored with a mirrored cat.

#include "classes/cat_dummy/cat_dummy_scene.h"
#include "engine/core/input_event.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

namespace tumblepaw {
namespace {

// The tests count in these frames: 8 are 0.125 s, 32 are half a second.
constexpr double FRAME = 1.0 / 64.0;

class CatDummyTest : public ::testing::Test {
protected:
    // Mode and scale are set before the node enters the tree, so the cat starts up with them.
    // Checks made before the 8 frames have run would still see RESET.
    CatDummy* add(CatDummy::Mode mode, engine::Vector2 scale = {1, 1}) {
        auto dummy = buildCatDummyScene();
        dummy->mode = mode;
        dummy->scale = scale;
        dummy->position = {540, 1200};
        CatDummy* added = tree.root()->addChild(std::move(dummy));
        frames(8); // past "RESET"
        return added;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            tree.iterate(FRAME);
        }
    }
    static std::string playing(const CatDummy* d) { return d->animationPlayer()->currentAnimation(); }

    engine::SceneTree tree;
};

const char* modeName(CatDummy::Mode mode) {
    return mode == CatDummy::MAIN_MENU     ? "MAIN_MENU"
           : mode == CatDummy::LOSE_SCREEN ? "LOSE_SCREEN"
                                           : "WIN_SCREEN";
}

TEST_F(CatDummyTest, EachModeShowsItsAnimationAfterTheReset) {
    struct Case {
        CatDummy::Mode mode;
        const char* animation;
        void (CatDummy::*set)();
    };
    const Case cases[] = {
        {CatDummy::MAIN_MENU, "idle_stand", &CatDummy::setModeMainMenu},
        {CatDummy::LOSE_SCREEN, "stunned", &CatDummy::setModeLoseScreen},
        {CatDummy::WIN_SCREEN, "happy", &CatDummy::setModeWinScreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modeName(c.mode));
        // Made in the mode...
        CatDummy* made = add(c.mode);
        EXPECT_EQ(playing(made), c.animation);
        EXPECT_TRUE(made->animationPlayer()->isPlaying());
        // ...or switched to it later, as the end screen does.
        CatDummy* switched = add(c.mode == CatDummy::MAIN_MENU ? CatDummy::WIN_SCREEN : CatDummy::MAIN_MENU);
        (switched->*c.set)();
        EXPECT_EQ(switched->mode, c.mode);
        // A switch goes through RESET again, just like a new cat, and shows the new animation only
        // after it.
        EXPECT_EQ(playing(switched), "RESET");
        frames(8);
        EXPECT_EQ(playing(switched), c.animation);
        made->queueFree();
        switched->queueFree();
        frames(1);
    }
}

TEST_F(CatDummyTest, APressJumpsOnTheMainMenuAndDoesNothingOnTheEndScreen) {
    for (CatDummy::Mode mode : {CatDummy::MAIN_MENU, CatDummy::LOSE_SCREEN, CatDummy::WIN_SCREEN}) {
        SCOPED_TRACE(modeName(mode));
        CatDummy* d = add(mode);
        const std::string before = playing(d);
        d->_onPressed();
        frames(1);
        if (mode == CatDummy::MAIN_MENU) {
            EXPECT_EQ(playing(d), "jump1_channel");
            EXPECT_GT(d->staggeredParticles()->aliveCount(), 0);
            EXPECT_FALSE(d->timer()->isStopped());
        } else {
            // On the end screens the press must leave even the timer alone, since a running timer
            // is what brings the idle animation back.
            EXPECT_EQ(playing(d), before);
            EXPECT_EQ(d->staggeredParticles()->aliveCount(), 0);
            EXPECT_TRUE(d->timer()->isStopped());
        }
        d->queueFree();
        frames(1);
    }
}

TEST_F(CatDummyTest, IdlesAgainHalfASecondAfterTheLastPress) {
    CatDummy* d = add(CatDummy::MAIN_MENU);
    d->_onPressed();
    frames(19); // 0.3 s
    d->_onPressed();
    // This is 30 frames after the second press and 49 after the first, so a timer that the second
    // press did not restart would have ended. Three more make 33 frames, 0.52 s, just past the
    // half second.
    frames(30); // 0.47 s after the second press, 0.77 s after the first
    EXPECT_EQ(playing(d), "jump1_channel");
    frames(3);
    EXPECT_EQ(playing(d), "idle_stand");
}

TEST_F(CatDummyTest, TheJumpLeavesTheGroundAndLandsBackOnIt) {
    CatDummy* d = add(CatDummy::MAIN_MENU);
    auto* parts = d->getNode<engine::Node2D>("Parts");
    d->_onPressed();
    float highest = 0;
    for (int i = 0; i < 32; ++i) {
        frames(1);
        // Negative y is up, so the smallest value is the top of the jump. The 32 frames cover the
        // whole jump, landing included.
        highest = std::min(highest, parts->position.y);
    }
    EXPECT_LT(highest, -100);
    EXPECT_NEAR(parts->position.y, 0, 1);
}

TEST_F(CatDummyTest, APressOnTheCatReachesItThroughItsPressArea) {
    CatDummy* d = add(CatDummy::MAIN_MENU);
    // The point lies 100 above the cat's own position at y 1200. The event goes through the tree,
    // so the press area has to catch it; _onPressed is not called directly here.
    tree.pushInputEvent(engine::InputEvent::pointerDown({540, 1100}));
    frames(1);
    tree.pushInputEvent(engine::InputEvent::pointerUp({540, 1100}));
    frames(1);
    EXPECT_EQ(playing(d), "jump1_channel");
}

TEST_F(CatDummyTest, AModeChangeDuringAJumpKeepsTheNewModesAnimation) {
    CatDummy* d = add(CatDummy::MAIN_MENU);
    d->_onPressed();
    frames(5);
    d->setModeWinScreen();
    // 64 frames are a full second, well past the half second after which the press would bring
    // idle_stand back.
    frames(64);
    EXPECT_EQ(playing(d), "happy");
}

TEST_F(CatDummyTest, AMirroredCatMirrorsItsStarsAndAnUnmirroredOneLeavesThem) {
    struct Case {
        float scaleX;
        float starsScaleX;
    };
    // Only the sign carries over: a scale of -0.8 turns the stars to -1, not to -0.8.
    for (const Case c : {Case{-0.8f, -1.0f}, Case{0.8f, 1.0f}}) {
        SCOPED_TRACE(c.scaleX);
        CatDummy* d = add(CatDummy::MAIN_MENU, {c.scaleX, 0.8f});
        EXPECT_FLOAT_EQ(d->staggeredParticles()->scale.x, c.starsScaleX);
        d->queueFree();
        frames(1);
    }
}

} // namespace
} // namespace tumblepaw
