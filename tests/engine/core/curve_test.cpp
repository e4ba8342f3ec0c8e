/*
 * Checks sampling of a curve whose points hold x, y and two tangents: between points, beyond the
 * end points and with no points.
 */
#include "engine/core/curve.h"

#include <gtest/gtest.h>

namespace {

using engine::Curve;

TEST(Curve, SamplesHermiteSegmentsAndClampsX) {
    // Flat tangents: a smoothstep from 0 to 1.
    Curve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    struct Case {
        const Curve* curve;
        double x;
        double y;
    };
    Curve line = Curve::linear();
    Curve fade({{0, 1, 0, 0}, {0.5, 1, 0, 0}, {1, 0, 0, 0}});
    // Smoothstep is 3x² - 2x³, so x = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {
        {&line, 0.0, 0.0},  {&line, 0.3, 0.3},        {&line, 1.0, 1.0},   {&line, -2.0, 0.0},
        {&line, 3.0, 1.0},  {&smooth, 0.25, 0.15625}, {&smooth, 0.5, 0.5}, {&smooth, 0.75, 0.84375},
        {&fade, 0.25, 1.0}, {&fade, 0.75, 0.5},       {&fade, 1.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.curve->sample(c.x), c.y, 1e-9) << c.x;
    }
}

TEST(Curve, PointsOutsideTheEndsHoldTheirValues) {
    Curve inner({{0.2, 0.4, 0, 0}, {0.8, 0.6, 0, 0}});
    EXPECT_DOUBLE_EQ(inner.sample(0.1), 0.4);
    EXPECT_DOUBLE_EQ(inner.sample(0.9), 0.6);
    EXPECT_DOUBLE_EQ(Curve().sample(0.5), 0.0);
    Curve added;
    added.addPoint({1, 2, 0, 0});
    added.addPoint({0, 1, 0, 0}); // kept in x order
    // With flat tangents the halfway weight is 0.5, so y is 1 + 0.5 × (2 - 1) = 1.5.
    EXPECT_NEAR(added.sample(0.5), 1.5, 1e-9);
}

} // namespace
