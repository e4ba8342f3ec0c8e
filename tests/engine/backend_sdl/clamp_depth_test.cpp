// How far the screen adjustment takes an image's colours below zero: exact
// where it can be, and never below the true depth where it bounds it.

#include "engine/backend/sdl/clamp_depth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr float UNKNOWN = std::numeric_limits<float>::max();

// The true depth of premultiplied texels tinted by (r, g, b) at `s`.
float trueDepth(const std::vector<uint8_t>& rgba, const float tint[3], float s) {
    float deepest = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        float c[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = float(rgba[i + size_t(k)]) / 255 * tint[k];
        }
        deepest = std::max(deepest, ClampDepth::ofColor(c[0], c[1], c[2], s));
    }
    return deepest;
}

TEST(ClampDepth, ExactForColoursAndAnUpperBoundForImages) {
    struct Case {
        const char* what;
        std::vector<uint8_t> rgba;
        float saturation;
        float tint[3];
        float at; // the bound expected, or -1: at least the true depth, and finite
    };
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    const Case cases[] = {
        {"grey texels stay in range", {128, 128, 128, 255, 20, 20, 20, 40}, 2.0f, {1, 1, 1}, 0},
        {"a saturation at most one keeps everything in range", red, 1.0f, {1, 1, 1}, 0},
        {"pure red at a recorded saturation is exact", red, 1.125f, {1, 1, 1}, 0.125f * 0.2126f},
        // Between two recorded saturations the line between them bounds it.
        {"pure red between recorded saturations", red, 1.05f, {1, 1, 1}, 0.05f * 0.2126f},
        {"a grey tint scales the depth", red, 1.25f, {0.5f, 0.5f, 0.5f}, 0.5f * 0.25f * 0.2126f},
        {"past the last recorded saturation nothing is known", red, 2.5f, {1, 1, 1}, UNKNOWN},
        {"a tint without one channel can take any texel below zero",
         {200, 200, 200, 255},
         1.05f,
         {1, 0, 1},
         UNKNOWN},
        {"a pale coloured tint over a pale image",
         {200, 180, 160, 255, 90, 100, 120, 200},
         1.3f,
         {1, 0.8f, 0.9f},
         -1},
        {"a coloured tint over a saturated image",
         {255, 40, 10, 255, 30, 200, 60, 255},
         1.05f,
         {0.9f, 1, 0.7f},
         -1},
    };
    for (const Case& c : cases) {
        ClampDepth depth;
        depth.add(c.rgba.data(), c.rgba.size() / 4);
        const float got = depth.tinted(c.tint[0], c.tint[1], c.tint[2], c.saturation);
        if (c.at >= 0) {
            EXPECT_NEAR(got, c.at, c.at == UNKNOWN ? 0 : 1e-4f) << c.what;
        } else {
            EXPECT_GE(got, trueDepth(c.rgba, c.tint, c.saturation) - 1e-6f) << c.what;
            EXPECT_LT(got, 1.0f) << c.what;
        }
    }
}

// Random texels and tints: the bound is never below the depth the texels
// really reach, which a renderer trusting it relies on.
TEST(ClampDepth, BoundHoldsForRandomImagesAndTints) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_real_distribution<float> unit(0.05f, 1.0f), saturation(1.0f, 2.0f);
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) {
            const int a = byte(random);
            for (int k = 0; k < 3; ++k) {
                rgba.push_back(uint8_t(byte(random) * a / 255)); // premultiplied
            }
            rgba.push_back(uint8_t(a));
        }
        ClampDepth depth;
        depth.add(rgba.data(), 16);
        const float tint[3] = {unit(random), unit(random), unit(random)};
        const float s = saturation(random);
        EXPECT_GE(depth.tinted(tint[0], tint[1], tint[2], s), trueDepth(rgba, tint, s) - 1e-6f)
            << "round " << round;
    }
}

} // namespace
} // namespace engine
