/*
 * Runs the main loop on a headless platform whose clock is virtual, so seconds of game time pass
 * without waiting and the results repeat exactly. Each test builds a tree, a platform and a loop
 * joining them, then either lets the loop run to a time limit or a quit, or feeds it single
 * frames. The checks compare frames, fixed steps and game time, which must agree at sixty steps a
 * second whatever the frame rate.
 */
#include "engine/backend/headless/headless_platform.h"
#include "engine/main/main_loop.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::HeadlessPlatform;
using engine::InputEvent;
using engine::MainLoop;
using engine::SceneTree;

// Records the fixed step (counted from 0) in which each press of "player_left" was first seen.
class PressLog : public engine::Node {
public:
    PressLog() : Node("PressLog") {}
    std::vector<uint64_t> pressedAtStep;
    void physicsProcess(double) override {
        if (engine::servers().input.isActionJustPressed("player_left")) {
            pressedAtStep.push_back(getTree()->physicsTicks());
        }
    }
};

class MainLoopTest : public testing::Test {
protected:
    // The input server is global, so key bindings made in one test would otherwise still be there
    // in the next.
    void SetUp() override { engine::resetServers(); }
};

TEST_F(MainLoopTest, VirtualClockRunsTheAskedGameTimeAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SceneTree tree;
        HeadlessPlatform platform(fps);
        MainLoop loop(tree, platform);
        loop.maxSeconds = 2;
        EXPECT_EQ(loop.run(), 0);
        // Two seconds make 60, 120 and 288 frames at the three rates, yet the fixed steps below
        // stay at 2 * 60 = 120.
        EXPECT_EQ(platform.framesRun(), static_cast<uint64_t>(2 * fps)) << fps;
        EXPECT_EQ(tree.physicsTicks(), 120u) << fps;
        EXPECT_NEAR(tree.time(), 2.0, 1e-9);
        EXPECT_EQ(platform.framesPresented(), platform.framesRun());
        EXPECT_EQ(platform.nullDriver().stats().frames, platform.framesRun()) << "every frame is drawn";
    }
}

TEST_F(MainLoopTest, ScriptedEventsArriveAtTheirTimes) {
    SceneTree tree;
    HeadlessPlatform platform(60);
    auto* log = tree.root()->addChild(std::make_unique<PressLog>());
    // Both keys drive one action. The first is released at 0.55 s, before the second goes down, so
    // the second press counts as a new one.
    engine::servers().input.bindKey("player_left", "A");
    engine::servers().input.bindKey("player_left", "Left");
    // Presses at 0.5 s and 1.0 s, each released a little later.
    platform.scheduleEvent(1.0, InputEvent::keyDown("Left"));
    // Scheduled after the later press, to show that events arrive by their time and not in the
    // order they were added.
    platform.scheduleEvent(0.5, InputEvent::keyDown("A"));
    platform.scheduleEvent(0.55, InputEvent::keyUp("A"));
    platform.scheduleEvent(1.05, InputEvent::keyUp("Left"));
    MainLoop loop(tree, platform);
    // Long enough to pass the last event at 1.05 s, so nothing may be left pending. The press at
    // 1.0 s is 60/60 and closes step 59.
    loop.maxSeconds = 1.5;
    loop.run();
    // Step n (from 0) covers game time (n/60, (n+1)/60]: 0.5 s falls in step 29.
    EXPECT_EQ(log->pressedAtStep, (std::vector<uint64_t>{29, 59}));
    EXPECT_EQ(platform.pendingEvents(), 0u);
}

TEST_F(MainLoopTest, SlowFramesOnTheVirtualClockCatchUpInFixedSteps) {
    SceneTree tree;
    HeadlessPlatform platform(60);
    MainLoop loop(tree, platform);
    platform.setFrameTime(0.1); // ten frames a second
    for (int i = 0; i < 10; ++i) {
        // The frames are fed by hand here, with no time limit in play: 0.1 s * 60 is six steps,
        // and ten frames make 60.
        loop.frame(platform.frameTime());
    }
    EXPECT_EQ(tree.physicsTicks(), 60u) << "six steps a frame";
}

TEST_F(MainLoopTest, VirtualClockRunsEveryFixedStepItOwesAtLowFrameRates) {
    // A frame of half a second owes thirty steps: a cap meant for a real
    // window would leave the game time behind the virtual clock.
    for (double fps : {2.0, 5.0}) {
        SceneTree tree;
        HeadlessPlatform platform(fps);
        MainLoop loop(tree, platform);
        // Three seconds are 6 frames of 30 steps at 2 fps and 15 frames of 12 steps at 5 fps, 180
        // either way.
        loop.maxSeconds = 3;
        loop.run();
        EXPECT_EQ(tree.physicsTicks(), 180u) << fps;
    }
}

TEST_F(MainLoopTest, QuitEndsTheLoopWithItsCode) {
    SceneTree tree;
    HeadlessPlatform platform(60);
    int frames = 0;
    MainLoop loop(tree, platform);
    loop.afterFrame = [&](SceneTree& t) {
        if (++frames == 3) {
            // Quitting from the hook of the third frame must stop the loop before a fourth, and
            // the code 4 comes back from run.
            t.quit(4);
        }
    };
    EXPECT_EQ(loop.run(), 4);
    EXPECT_EQ(frames, 3);

    SceneTree closing;
    HeadlessPlatform closePlatform(60);
    closePlatform.scheduleEvent(0.1, InputEvent::closeRequest());
    MainLoop closeLoop(closing, closePlatform);
    // Only a backstop: if the close request were ignored, the loop would still end, but at 10 s,
    // far outside the one frame of tolerance below.
    closeLoop.maxSeconds = 10;
    closeLoop.run();
    EXPECT_NEAR(closing.time(), 0.1, 1.0 / 60 + 1e-9);
}

} // namespace
