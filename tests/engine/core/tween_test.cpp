/*
 * Checks tweens on a sprite in a scene tree, advanced by simulated frames. A test queues
 * interpolations on the tween node, calls `start`, lets `run` pass the time, then reads the
 * sprite's properties or the values handed to a callback. Completion signals are counted through
 * lambdas. Nothing moves until `start` is called, so that call has to come between queuing and
 * running.
 */
#include "engine/core/tween.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Color;
using engine::Ease;
using engine::Node2D;
using engine::SceneTree;
using engine::Trans;
using engine::Tween;
using engine::Vector2;

class TweenTest : public testing::Test {
protected:
    // Adding 0.5 before the cast rounds to the nearest whole frame, so a product just under a
    // whole number loses none: 0.25 s at 60 fps gives 15 frames.
    void run(double seconds, double fps = 60) {
        int frames = static_cast<int>(seconds * fps + 0.5);
        for (int f = 0; f < frames; ++f) {
            tree.iterate(1.0 / fps);
        }
    }
    // Must stay above the two pointers: members are initialised in order, and both nodes are added
    // to this tree. The tree owns them.
    SceneTree tree;
    Node2D* sprite = tree.root()->addChild(std::make_unique<Node2D>("Sprite"));
    Tween* tween = tree.root()->addChild(std::make_unique<Tween>());
};

TEST_F(TweenTest, WaitsForStartThenFollowsTheCurveAndEndsExactly) {
    tween->interpolateProperty(sprite, "position:y", 0.0, 100.0, 1.0, Trans::QUAD, Ease::IN);
    run(0.5);
    EXPECT_EQ(sprite->position.y, 0) << "nothing moves before start()";
    tween->start();
    EXPECT_TRUE(tween->isActive());
    run(0.5);
    // Quad in squares the elapsed share: 0.5 * 0.5 * 100 = 25.
    EXPECT_NEAR(sprite->position.y, 25.0, 1e-3) << "quad in at half time is a quarter of the way";
    run(0.5);
    // Compared exactly, because the last step must land on the end value itself and not on a
    // rounded sum of frames.
    EXPECT_EQ(sprite->position.y, 100.0f);
    EXPECT_FALSE(tween->isActive());
}

TEST_F(TweenTest, DelayLeavesThePropertyAloneUntilItEnds) {
    // Neither the start value 1.0 nor the end value 0.0, so a write during the delay would show.
    sprite->modulate.a = 0.3f;
    tween->interpolateProperty(sprite, "modulate:a", 1.0, 0.0, 1.0, Trans::LINEAR, Ease::IN_OUT, 0.5);
    tween->start();
    run(0.25);
    EXPECT_FLOAT_EQ(sprite->modulate.a, 0.3f);
    run(0.5); // 0.25 s into the interpolation
    EXPECT_NEAR(sprite->modulate.a, 0.75f, 1e-4);
    // Brings the total to 1.5 s, the 0.5 s delay plus the 1 s interpolation.
    run(0.75);
    EXPECT_FLOAT_EQ(sprite->modulate.a, 0.0f);
}

TEST_F(TweenTest, CompletionSignalsComeOncePerInterpolationAndOnceForAll) {
    std::vector<std::string> completed;
    int allCompleted = 0;
    tween->tweenCompleted.connect(nullptr, [&](engine::Node* target, std::string key) {
        EXPECT_EQ(target, sprite);
        completed.push_back(key);
    });
    tween->tweenAllCompleted.connect(nullptr, [&] { ++allCompleted; });
    tween->interpolateProperty(sprite, "scale", Vector2{1, 1}, Vector2{2, -2}, 0.5);
    tween->interpolateProperty(sprite, "modulate", Color{1, 1, 1, 1}, Color{0, 0, 0, 0}, 1.0);
    tween->start();
    // Falls between the two ends: `scale` finishes at 0.5 s, `modulate` at 1.0 s.
    run(0.75);
    EXPECT_EQ(completed, std::vector<std::string>{"scale"});
    EXPECT_EQ(allCompleted, 0);
    EXPECT_EQ(sprite->scale, (Vector2{2, -2}));
    // Runs well past the end, so a signal repeated on later frames would spoil the counts.
    run(1.0);
    EXPECT_EQ(completed, (std::vector<std::string>{"scale", "modulate"}));
    EXPECT_EQ(allCompleted, 1);
    EXPECT_EQ(sprite->modulate, (Color{0, 0, 0, 0}));
}

TEST_F(TweenTest, StopAllPausesAndResumeContinues) {
    tween->interpolateProperty(sprite, "position:x", 0.0, 60.0, 1.0);
    tween->start();
    run(0.5);
    float atStop = sprite->position.x;
    tween->stopAll();
    EXPECT_FALSE(tween->isActive());
    // Would be enough to finish the tween if it still ran. After `resumeAll` only the missing half
    // second is needed, so stopped time does not count.
    run(1.0);
    EXPECT_EQ(sprite->position.x, atStop);
    tween->resumeAll();
    run(0.5);
    EXPECT_EQ(sprite->position.x, 60.0f);
}

TEST_F(TweenTest, RemoveAllDropsEverythingWithoutSignals) {
    int signals = 0;
    tween->tweenCompleted.connect(nullptr, [&](engine::Node*, std::string) { ++signals; });
    tween->tweenAllCompleted.connect(nullptr, [&] { ++signals; });
    tween->interpolateProperty(sprite, "position:x", 0.0, 60.0, 1.0);
    tween->start();
    run(0.5);
    tween->removeAll();
    // The removed interpolation had half a second left, so it would have completed and signalled
    // in this time.
    run(1.0);
    EXPECT_EQ(signals, 0);
    EXPECT_EQ(tween->pendingCount(), 0u);
}

TEST_F(TweenTest, FreedTargetIsSkippedSafely) {
    int allCompleted = 0;
    tween->tweenAllCompleted.connect(nullptr, [&] { ++allCompleted; });
    tween->interpolateProperty(sprite, "position:x", 0.0, 60.0, 1.0);
    tween->start();
    run(0.25);
    // Frees the target a quarter of the way through. The tween has to drop the interpolation by
    // itself, and dropping it does not count as completion, so `tweenAllCompleted` stays silent.
    sprite->queueFree();
    run(2.0); // under the sanitizer this would catch a touch of freed memory
    EXPECT_EQ(tween->pendingCount(), 0u);
    EXPECT_EQ(allCompleted, 0);
}

TEST_F(TweenTest, MethodTweenCallsWithEachValueAndEndsOnTheTarget) {
    std::vector<double> values;
    tween->interpolateMethod(sprite, "_set_volume", 0.0, 1.0, 0.5, Trans::LINEAR, Ease::IN_OUT, 0,
                             [&](const engine::Value& v) { values.push_back(std::get<double>(v)); });
    std::string completedKey;
    tween->tweenCompleted.connect(nullptr, [&](engine::Node*, std::string key) { completedKey = key; });
    tween->start();
    run(1.0);
    // One call a frame for 0.5 s at 60 fps, and none in the half second after the end. It is an
    // ASSERT because the next line indexes the vector.
    ASSERT_EQ(values.size(), 30u);
    // The 15th call comes at 15/60 = 0.25 s, half of the duration.
    EXPECT_NEAR(values[14], 0.5, 1e-9);
    EXPECT_EQ(values.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // The method name serves as the key in the completion signal, just as the property path does
    // for a property tween.
    EXPECT_EQ(completedKey, "_set_volume");
}

TEST_F(TweenTest, OvershootingCurvesLeaveTheRangeAndComeBack) {
    std::vector<float> ys;
    tween->interpolateMethod(
        sprite, "probe", 0.0, 100.0, 1.0, Trans::BACK, Ease::OUT, 0,
        [&](const engine::Value& v) { ys.push_back(static_cast<float>(std::get<double>(v))); });
    tween->start();
    run(1.0);
    // A back curve easing out passes its end before settling, so intermediate values must not be
    // clamped to the 0 to 100 range.
    EXPECT_GT(*std::max_element(ys.begin(), ys.end()), 100.0f);
    EXPECT_EQ(ys.back(), 100.0f);
}

TEST_F(TweenTest, HandlerMayStartANewInterpolationOnCompletion) {
    int rounds = 0;
    // Queues and starts from inside the tween's own signal, so the tween must cope with its list
    // changing while it reports completion. Rounds 1 and 2 start another 0.1 s move and round 3
    // does not, which leaves the count at 3.
    tween->tweenAllCompleted.connect(nullptr, [&] {
        if (++rounds < 3) {
            tween->interpolateProperty(sprite, "position:x", 0.0, 10.0, 0.1);
            tween->start();
        }
    });
    tween->interpolateProperty(sprite, "position:x", 0.0, 10.0, 0.1);
    tween->start();
    run(1.0);
    EXPECT_EQ(rounds, 3);
}

TEST_F(TweenTest, MisspeltOrMismatchedPropertiesAssert) {
    // Death tests run the call in a child process, so the tween here is unchanged by it. The cases
    // are a start and end of different types, an unknown sub-property, and two numbers that agree
    // with each other but not with a Vector2 property.
    EXPECT_DEATH(tween->interpolateProperty(sprite, "position", Vector2{}, 1.0, 1.0), "different kinds");
    EXPECT_DEATH(tween->interpolateProperty(sprite, "modulate:alpha", 1.0, 0.0, 1.0), "no property");
    EXPECT_DEATH(tween->interpolateProperty(sprite, "position", 0.0, 1.0, 1.0), "another kind");
}

} // namespace
