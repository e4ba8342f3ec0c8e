// The fixed steps locked to the track's playing position: no jump when the
// lock starts or ends, a device clock that runs fast or slow followed
// without drift, a stalled device caught up with at once, the device's
// output latency taken off the start, frames slower than the tree's cap on
// steps kept up with, and the step clock handed back only
// by its owner.

#include "classes/level_controller/level_clock_sync.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tumblepaw {
namespace {

// Counts the fixed steps: a level clock of exactly 1/60 s per step.
class StepCounter : public engine::Node {
public:
    StepCounter() : engine::Node("StepCounter") {}
    void physicsProcess(double delta) override { clock += delta; }
    double clock = 0;
};

class ClockSyncTest : public ::testing::Test {
protected:
    ClockSyncTest() { counter = tree.root()->addChild(std::make_unique<StepCounter>()); }

    LevelClockSync makeSync(double latency = 0) {
        return LevelClockSync([this] { return counter->clock; },
                              [this]() -> std::optional<double> {
                                  if (!playing) {
                                      return std::nullopt;
                                  }
                                  // Whole buffers of 1024 samples at 44.1 kHz.
                                  const double buffer = 1024.0 / 44100.0;
                                  return std::floor(heard / buffer) * buffer;
                              },
                              [latency] { return latency; });
    }

    double levelClock() const { return counter->clock + tree.stepAccumulator(); }

    engine::SceneTree tree;
    StepCounter* counter = nullptr;
    double heard = 0;
    bool playing = true;
};

TEST_F(ClockSyncTest, StartingAndStoppingTheLockDoesNotJump) {
    tree.iterate(1.0 / 60 * 10.5); // some clock and a half step pending
    const double before = counter->clock + tree.stepAccumulator();
    LevelClockSync sync = makeSync();
    heard = 0;
    sync.start(tree);
    EXPECT_NEAR(sync.anchor(), before, 1e-12);
    // The first feed is one frame at the device's pace.
    EXPECT_NEAR(sync.feed(1.0 / 60), 1.0 / 60, 0.002);
    sync.stop();
    double clock = counter->clock;
    tree.iterate(1.0 / 60);
    EXPECT_NEAR(counter->clock - clock, 1.0 / 60, 1e-12);
}

TEST_F(ClockSyncTest, FollowsADeviceThatRunsFastOrSlow) {
    for (double skew : {0.003, -0.003, 0.0}) {
        SCOPED_TRACE(skew);
        LevelClockSync sync = makeSync();
        heard = 0;
        const double start = counter->clock + tree.stepAccumulator();
        sync.start(tree);
        double worst = 0;
        for (int frame = 0; frame < 60 * 120; ++frame) {
            heard += (1.0 / 60) * (1 + skew);
            tree.iterate(1.0 / 60);
            if (frame > 120) {
                double levelTrack = counter->clock + tree.stepAccumulator() - start;
                worst = std::max(worst, std::abs(levelTrack - heard));
            }
        }
        // Within a buffer of the device after two minutes, where the wall
        // clock would be 0.36 s off.
        EXPECT_LT(worst, 1024.0 / 44100.0);
        EXPECT_NEAR(sync.rate(), 1 + skew, 0.001);
        sync.stop();
    }
}

TEST_F(ClockSyncTest, CatchesUpWithADeviceThatStalled) {
    LevelClockSync sync = makeSync();
    heard = 0;
    const double start = levelClock();
    sync.start(tree);
    // Frames of 16 to 18 ms; the device stands still for 0.1 s at 5 s.
    double offsetBefore = 0, worstDuringStall = 0, worstAfter = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        double dt = (frame % 3 == 0 ? 16.0 : frame % 3 == 1 ? 17.0 : 18.0) / 1000;
        double t = (frame + 1) * 0.017;
        bool stalled = t > 5.0 && t <= 5.1;
        if (!stalled) {
            heard += dt;
        }
        tree.iterate(dt);
        double offset = levelClock() - start - heard;
        if (t > 4.0 && t <= 5.0) {
            offsetBefore = offset;
        } else if (stalled) {
            worstDuringStall = std::max(worstDuringStall, offset - offsetBefore);
        } else if (t > 5.6) {
            worstAfter = std::max(worstAfter, std::abs(offset - offsetBefore));
        }
    }
    // It stops with the music (within one buffer), and half a second after
    // the stall it is where it was against the music, to a millisecond.
    EXPECT_LT(worstDuringStall, 1024.0 / 44100.0 + 0.002);
    EXPECT_LT(worstAfter, 0.001);
    sync.stop();
}

TEST_F(ClockSyncTest, KeepsUpWithTheMusicAtAFewFramesASecond) {
    // A loaded browser drawing 4 to 6 frames a second: each frame needs
    // more steps than the tree's usual cap lets it run.
    const std::optional<int> treeCap = tree.maxStepsPerFrame();
    ASSERT_TRUE(treeCap.has_value());
    for (double dt : {0.17, 0.25}) {
        SCOPED_TRACE(dt);
        ASSERT_GT(dt, *treeCap / 60.0);
        LevelClockSync sync = makeSync();
        heard = 0;
        const double start = levelClock();
        sync.start(tree);
        double worst = 0;
        for (int frame = 0; frame < 60; ++frame) {
            heard += dt;
            tree.iterate(dt);
            if (frame > 10) {
                worst = std::max(worst, std::abs(levelClock() - start - heard));
            }
        }
        EXPECT_LT(worst, 1024.0 / 44100.0 + 0.002);
        sync.stop();
        // Handed back, the tree guards against long catch-ups as before.
        EXPECT_EQ(tree.maxStepsPerFrame(), treeCap);
    }
    // Two locks in a row (a restart) give the tree's own cap back, not the
    // first lock's.
    LevelClockSync older = makeSync();
    LevelClockSync newer = makeSync();
    older.start(tree);
    newer.start(tree);
    older.stop();
    EXPECT_GT(tree.maxStepsPerFrame().value_or(0), *treeCap);
    newer.stop();
    EXPECT_EQ(tree.maxStepsPerFrame(), treeCap);
}

TEST_F(ClockSyncTest, AStartingTrackIsHeardAfterTheOutputLatency) {
    for (double latency : {0.0, 0.04, 0.2}) {
        SCOPED_TRACE(latency);
        LevelClockSync sync = makeSync(latency);
        heard = 0;
        const double start = levelClock();
        sync.start(tree);
        double worst = 0;
        for (int frame = 1; frame <= 60 * 3; ++frame) {
            // The device plays out what it holds before the track is heard.
            heard = std::max(0.0, frame / 60.0 - latency);
            tree.iterate(1.0 / 60);
            if (frame > 60 * 2) {
                // The level's track time is what is heard, from the start
                // the level meant, without the lag the latency would give.
                worst = std::max(worst, std::abs(levelClock() - start - latency - heard));
            }
        }
        EXPECT_LT(worst, 0.001);
        sync.stop();
    }
}

TEST_F(ClockSyncTest, AStoppedTrackFeedsTheWallClock) {
    LevelClockSync sync = makeSync();
    sync.start(tree);
    playing = false;
    EXPECT_DOUBLE_EQ(sync.feed(0.02), 0.02);
}

TEST_F(ClockSyncTest, OnlyTheOwnerHandsTheStepClockBack) {
    LevelClockSync older = makeSync();
    LevelClockSync newer = makeSync();
    older.start(tree);
    newer.start(tree);
    older.stop();
    // The newer lock still feeds the steps: a device that stands still
    // holds them back.
    const double clock = counter->clock;
    for (int i = 0; i < 30; ++i) {
        tree.iterate(1.0 / 60);
    }
    EXPECT_LT(counter->clock - clock, 0.3);
    newer.stop();
    const double freed = counter->clock;
    tree.iterate(1.0 / 60);
    EXPECT_NEAR(counter->clock - freed, 1.0 / 60, 1e-12);
}

} // namespace
} // namespace tumblepaw
