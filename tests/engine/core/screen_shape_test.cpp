// The viewport and the safe area a screen of a given shape gets.

#include "engine/core/screen_shape.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(ScreenShape, TheViewportIs1920TallAndAsWideAsTheShape) {
    struct Case {
        int width, height;
        Vector2 viewport;
    };
    const Case cases[] = {
        {1080, 1920, {1080, 1920}}, // the default window
        {864, 1920, {864, 1920}},   // 20:9
        {390, 844, {887, 1920}},    // a phone in CSS pixels, rounded
        {1536, 2048, {1440, 1920}}, // 3:4
        {0, 1920, {1080, 1920}},    // no area: the default
        {1080, -5, {1080, 1920}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewportForScreen(c.width, c.height), c.viewport) << c.width << "x" << c.height;
    }
}

TEST(ScreenShape, ScreenInsetsScaleIntoTheViewportAndBadOnesMeanNone) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        SafeArea insets;
        Vector2 screen;
        SafeArea expected;
    };
    const Case cases[] = {
        // A page 390 x 844 CSS px with a notch and a home bar: 1920 / 844 per px.
        {{0, 47, 0, 34}, {390, 844}, {0, 47 * 1920 / 844.0f, 0, 34 * 1920 / 844.0f}},
        // A landscape-held rounded corner on each side of a 960-tall screen.
        {{30, 0, 30, 0}, {540, 960}, {60, 0, 60, 0}},
        {{10, 10, 10, 10}, {0, 0}, {}},
        {{10, 10, 10, 10}, {nan, 960}, {}},
        {{-4, nan, 12, 0}, {540, 960}, {0, 0, 24, 0}},
    };
    for (const Case& c : cases) {
        const SafeArea got = safeAreaForScreen(c.insets, c.screen);
        EXPECT_FLOAT_EQ(got.left, c.expected.left);
        EXPECT_FLOAT_EQ(got.top, c.expected.top);
        EXPECT_FLOAT_EQ(got.right, c.expected.right);
        EXPECT_FLOAT_EQ(got.bottom, c.expected.bottom);
    }
}

} // namespace
} // namespace engine
