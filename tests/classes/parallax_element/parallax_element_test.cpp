// The bounce of a parallax element: its size and sign, the pulse it ignores
// while one runs, and where it comes to rest.

#include "classes/parallax_element/parallax_element.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumblepaw {
namespace {

// A binary fraction, so sums of frame times carry no rounding error and a bounce ends on a
// predictable frame.
constexpr double FRAME = 1.0 / 64.0;
constexpr float REST_Y = 1130;

class ParallaxElementTest : public ::testing::Test {
protected:
    // Position and direction are set before the element joins the tree, so it already stands on
    // the rest line when it enters. The tree owns it; the returned pointer is good until the
    // element is freed.
    ParallaxElement* addElement(ParallaxElement::Direction direction = ParallaxElement::DOWN) {
        auto element = std::make_unique<ParallaxElement>("Element");
        element->position = {200, REST_Y};
        element->direction = direction;
        return tree.root()->addChild(std::move(element));
    }

    // The element's y after each of `count` frames of `frame` seconds.
    std::vector<float> trace(ParallaxElement* element, int count, double frame = FRAME) {
        std::vector<float> ys;
        for (int i = 0; i < count; ++i) {
            tree.iterate(frame);
            ys.push_back(element->position.y);
        }
        return ys;
    }

    engine::SceneTree tree;
};

TEST_F(ParallaxElementTest, JoinsTheGroupAndRestsWhereItWasCreated) {
    ParallaxElement* element = addElement();
    EXPECT_TRUE(element->isInGroup("parallax_elem"));
    EXPECT_FLOAT_EQ(element->startY, REST_Y);
    EXPECT_FALSE(element->doingParallax);
}

TEST_F(ParallaxElementTest, BouncesOneAndAHalfTimesItsImpulseInItsDirection) {
    struct Case {
        ParallaxElement::Direction direction;
        float expectedY; // where the curve is 1
    };
    for (const Case c :
         {Case{ParallaxElement::DOWN, REST_Y + 150}, Case{ParallaxElement::UP, REST_Y - 150}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        ParallaxElement* element = addElement(c.direction);
        // A curve flat at 1 gives the full offset at whatever point it is sampled, so a single
        // frame is enough to read the bounce's size.
        element->curve = engine::Curve({{0, 1, 0, 0}, {1, 1, 0, 0}});
        element->doParallax();
        tree.iterate(FRAME);
        EXPECT_FLOAT_EQ(element->position.y, c.expectedY);
        // Freeing is deferred, so one more frame runs to remove this element before the next case
        // adds its own.
        element->queueFree();
        tree.iterate(FRAME);
    }
}

TEST_F(ParallaxElementTest, TheSceneCurveKicksFirstAndSettlesBackOnTheRestLine) {
    const engine::Curve curve = loadParallaxCurve();
    EXPECT_DOUBLE_EQ(curve.sample(0), 0.0);
    double peak = 0;
    for (int i = 0; i <= 100; ++i) {
        peak = std::max(peak, curve.sample(i / 100.0));
    }
    EXPECT_NEAR(peak, 1.0, 1e-6);
    // Past this point the curve must be flat at zero, or an element would still be moving when its
    // bounce ends.
    for (double x = PARALLAX_CURVE_REST_FROM; x <= 1.0; x += 0.01) {
        EXPECT_NEAR(curve.sample(x), 0.0, 1e-9) << x;
    }
}

TEST_F(ParallaxElementTest, UpBouncesUpTheScreenAndDownDownIt) {
    for (auto direction : {ParallaxElement::UP, ParallaxElement::DOWN}) {
        ParallaxElement* element = addElement(direction);
        element->doParallax();
        std::vector<float> ys = trace(element, 6);
        const float deepest = direction == ParallaxElement::UP ? *std::min_element(ys.begin(), ys.end())
                                                               : *std::max_element(ys.begin(), ys.end());
        // The direction's value serves as a sign. For UP both the offset and the direction are
        // negative, so one comparison covers both ways.
        EXPECT_GT((deepest - REST_Y) * static_cast<float>(direction), 100.0f) << static_cast<int>(direction);
        element->queueFree();
        tree.iterate(FRAME);
    }
}

TEST_F(ParallaxElementTest, TwoHitsATenthOfASecondApartMakeOneBounce) {
    ParallaxElement* once = addElement();
    ParallaxElement* twice = addElement();
    once->doParallax();
    twice->doParallax();
    std::vector<float> a;
    std::vector<float> b;
    int framesBouncing = 0;
    for (int frame = 0; frame < 40; ++frame) {
        // 0.1 s is 6.4 frames, cut to 6: the second hit lands after 0.09375 s, well inside the 0.3
        // s bounce.
        if (frame == static_cast<int>(0.1 / FRAME)) {
            twice->doParallax();
        }
        tree.iterate(FRAME);
        a.push_back(once->position.y);
        b.push_back(twice->position.y);
        // Read after the step, so the frame in which the bounce ends is not counted.
        framesBouncing += twice->doingParallax ? 1 : 0;
    }
    // Exact equality is fair here: both elements go through the same arithmetic in the same
    // frames, so an ignored hit leaves no difference at all.
    EXPECT_EQ(a, b);
    // 0.3 s is 19.2 frames of 1/64 s: the bounce ends in the 20th.
    EXPECT_EQ(framesBouncing, 19);
    EXPECT_FLOAT_EQ(twice->position.y, REST_Y);
}

TEST_F(ParallaxElementTest, ComesBackToRestAtAnyFrameRateAndBouncesAgainOnTheNextHit) {
    for (double frame : {1.0 / 144, 1.0 / 60, 1.0 / 20}) {
        SCOPED_TRACE(frame);
        ParallaxElement* element = addElement();
        // The second round shows that the first one cleared its running flag and left the rest
        // line where it was.
        for (int bounce = 0; bounce < 2; ++bounce) {
            element->doParallax();
            // Two spare frames make up for the truncation: at 1/144 s, 43.2 becomes 43, and 45
            // frames are run.
            std::vector<float> ys = trace(element, static_cast<int>(0.3 / frame) + 2, frame);
            EXPECT_FALSE(element->doingParallax);
            // At 1/20 s a frame spans a sixth of the bounce and can step over the peak, hence a
            // bound well below the full height.
            EXPECT_GT(*std::max_element(ys.begin(), ys.end()), REST_Y + 50);
            EXPECT_FLOAT_EQ(element->position.y, REST_Y);
        }
        element->queueFree();
        tree.iterate(frame);
    }
}

} // namespace
} // namespace tumblepaw
