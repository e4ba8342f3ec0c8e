#include "apps/pux-fast-lib/pux_fast_lib.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::PI;
using engine::Vector2;

struct BoundsCase {
    Vector2 point;
    bool inside;
};

TEST(PuxFastLib, IsVectorInBoundsUsesEndAsWidthAndHeightWithEdgesIncluded) {
    // The rectangle from (10, 20), 30 wide and 40 tall: x 10..40, y 20..60.
    const Vector2 start{10, 20};
    const Vector2 end{30, 40};
    const BoundsCase cases[] = {
        {{25, 40}, true},
        {{10, 20}, true},
        {{40, 60}, true},
        {{40, 20}, true},
        {{10, 60}, true},
        {{9.9f, 40}, false},
        {{41, 40}, false},
        {{25, 19}, false},
        {{25, 61}, false},
        // Inside if `end` were a corner instead of a size.
        {{35, 45}, true},
        {{30, 40}, true},
        {{45, 50}, false},
        {{25, 65}, false},
    };
    for (const BoundsCase& c : cases) {
        EXPECT_EQ(pux::isVectorInBounds(c.point, start, end), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(PuxFastLib, IsVectorInBoundsWithNegativeSizeHoldsNothing) {
    EXPECT_FALSE(pux::isVectorInBounds({5, 5}, {10, 10}, {-10, -10}));
    EXPECT_FALSE(pux::isVectorInBounds({10, 10}, {10, 10}, {-10, 5}));
}

struct AngleCase {
    double from;
    double to;
    double expected;
};

TEST(PuxFastLib, ShortAngleDistanceTakesTheShorterWayRound) {
    const AngleCase cases[] = {
        {0, PI / 2, PI / 2},
        {PI / 2, 0, -PI / 2},
        {0, 3 * PI / 2, -PI / 2}, // the long way is +270°, the short -90°
        {3 * PI / 2, 0, PI / 2},
        {0.1, 2 * PI - 0.1, -0.2}, // across zero
        {2 * PI - 0.1, 0.1, 0.2},
        {0, 5 * PI / 2, PI / 2},   // more than a full turn apart
        {-PI / 4, PI / 4, PI / 2}, // negative angles
        {-3 * PI, -PI / 2, PI / 2},
        {1.0, 1.0, 0},
        {0, 2 * PI, 0},
    };
    for (const AngleCase& c : cases) {
        EXPECT_NEAR(pux::shortAngleDistance(c.from, c.to), c.expected, 1e-9) << c.from << " -> " << c.to;
    }
}

TEST(PuxFastLib, ShortAngleDistanceFollowsTheFormulaAtHalfATurn) {
    // Exactly opposite angles: d = π gives fmod(2π, 2π) − π = −π, and
    // d = −π gives fmod(−2π, 2π) + π = π (fmod keeps its first operand's sign).
    EXPECT_NEAR(pux::shortAngleDistance(0, PI), -PI, 1e-12);
    EXPECT_NEAR(pux::shortAngleDistance(PI, 0), PI, 1e-12);
}

TEST(PuxFastLib, ShortAngleDistanceStaysWithinHalfATurnAndLandsOnTarget) {
    for (double from = -7; from <= 7; from += 0.37) {
        for (double to = -7; to <= 7; to += 0.41) {
            double turn = pux::shortAngleDistance(from, to);
            ASSERT_LE(std::fabs(turn), PI + 1e-12);
            // from + turn names the same direction as to.
            EXPECT_NEAR(std::cos(from + turn), std::cos(to), 1e-9);
            EXPECT_NEAR(std::sin(from + turn), std::sin(to), 1e-9);
        }
    }
}

} // namespace
