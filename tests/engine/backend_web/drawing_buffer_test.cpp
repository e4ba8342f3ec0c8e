// The browser canvas's drawing buffer: the page's CSS size times the pixel
// ratio, no wider than the cap, aspect kept; odd inputs from a page still
// laying out draw something rather than nothing.

#include "engine/backend/web/drawing_buffer.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(DrawingBuffer, FollowsThePixelRatioUpToTheCap) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        double cssWidth, cssHeight, ratio;
        int width, height;
    };
    const Case cases[] = {
        {"phone at 3x: capped, aspect kept", 390, 844, 3, 1080, 2337},
        {"phone at 2x: under the cap", 390, 844, 2, 780, 1688},
        {"exactly at the cap", 360, 800, 3, 1080, 2400},
        {"desktop window at 1x", 540, 960, 1, 540, 960},
        {"wide desktop at 2x: capped", 1920, 1080, 2, 1080, 608},
        {"fractional ratio", 412, 915, 2.625, 1080, 2399},
        {"no size yet", 0, 0, 3, 3, 3},
        {"broken ratio", 390, 844, nan, 390, 844},
        {"zero ratio", 390, 844, 0, 390, 844},
    };
    for (const Case& c : cases) {
        DrawingBuffer b = drawingBufferFor(c.cssWidth, c.cssHeight, c.ratio, 1080);
        EXPECT_EQ(b.width, c.width) << c.what;
        EXPECT_EQ(b.height, c.height) << c.what;
    }
}

} // namespace
} // namespace engine
