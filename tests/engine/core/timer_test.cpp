/*
 * Drives timers through a scene tree with chosen frame lengths, so results depend on simulated
 * seconds and not on the clock. A timer is added under the root, its `timeout` signal feeds a
 * counter, and `tree.iterate` supplies the time. A table covers one-shot and repeating timers; the
 * other tests pin the exact frame and the start and stop rules.
 */
#include "engine/core/timer.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneTree;
using engine::Timer;

struct TimerCase {
    bool oneShot;
    Timer::ProcessMode mode;
    double waitTime;
    double fps;
    double seconds;
    int timeouts;
};

TEST(Timer, FiresAtItsWaitTimeOnceOrRepeatedly) {
    const TimerCase cases[] = {
        {true, Timer::ProcessMode::IDLE, 2.0, 60, 5, 1},
        {false, Timer::ProcessMode::IDLE, 0.5, 60, 2.01, 4},
        {false, Timer::ProcessMode::IDLE, 0.25, 144, 1.001, 4},
        {false, Timer::ProcessMode::PHYSICS, 0.1, 30, 1.001, 10},
        {true, Timer::ProcessMode::PHYSICS, 1.0, 144, 0.99, 0},
    };
    for (const TimerCase& c : cases) {
        SceneTree tree;
        auto* timer = tree.root()->addChild(std::make_unique<Timer>());
        timer->oneShot = c.oneShot;
        timer->processMode = c.mode;
        timer->waitTime = c.waitTime;
        int timeouts = 0;
        timer->timeout.connect(nullptr, [&] { ++timeouts; });
        timer->start();
        // The cast drops a part frame: 2.01 s at 60 fps is 120.6, so 120 frames run, exactly four
        // waits of 0.5 s.
        int frames = static_cast<int>(c.seconds * c.fps);
        for (int f = 0; f < frames; ++f) {
            tree.iterate(1.0 / c.fps);
        }
        EXPECT_EQ(timeouts, c.timeouts) << "wait " << c.waitTime << " at " << c.fps << " fps";
        // A repeating timer keeps running, and so does a one-shot that has not fired yet, as in
        // the last case.
        EXPECT_EQ(timer->isStopped(), c.oneShot && c.timeouts > 0);
    }
}

TEST(Timer, OneShotTimesOutOnTheFrameItsTimeIsReached) {
    SceneTree tree;
    auto* timer = tree.root()->addChild(std::make_unique<Timer>());
    timer->oneShot = true;
    int firedOnFrame = -1;
    timer->timeout.connect(nullptr, [&] { firedOnFrame = static_cast<int>(tree.frameCount()); });
    timer->start(2.0);
    for (int f = 0; f < 200; ++f) {
        tree.iterate(1.0 / 60);
    }
    EXPECT_EQ(firedOnFrame, 119) << "frame 120 (counted from 0) completes two seconds";
    EXPECT_DOUBLE_EQ(timer->waitTime, 2.0);
    EXPECT_EQ(timer->timeLeft(), 0);
}

TEST(Timer, AutostartStopAndRestart) {
    SceneTree tree;
    auto timerOwned = std::make_unique<Timer>();
    // Set before the timer enters the tree, since entering is what starts it.
    timerOwned->autostart = true;
    timerOwned->waitTime = 1.0;
    timerOwned->oneShot = true;
    Timer* timer = tree.root()->addChild(std::move(timerOwned));
    EXPECT_FALSE(timer->isStopped());
    tree.iterate(0.5);
    EXPECT_NEAR(timer->timeLeft(), 0.5, 1e-9);
    timer->stop();
    int fired = 0;
    timer->timeout.connect(nullptr, [&] { ++fired; });
    // Longer than the 0.5 s that were left, so a timer still running would fire here.
    tree.iterate(1.0);
    EXPECT_EQ(fired, 0);
    timer->start();
    EXPECT_NEAR(timer->timeLeft(), 1.0, 1e-9) << "start begins the whole wait again";
    tree.iterate(1.0);
    EXPECT_EQ(fired, 1);
}

} // namespace
