#include "engine/backend/sdl/clamp_depth.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr float LUMA_R = 0.2126f, LUMA_G = 0.7152f, LUMA_B = 0.0722f;
constexpr float UNKNOWN = std::numeric_limits<float>::max();

} // namespace

void ClampDepth::add(const uint8_t* rgba, size_t pixels) {
    // In whole numbers, so the loop runs branch-free over every texel (an
    // atlas page has millions): the luminance weights in ten-thousandths
    // (exactly the shaders' weights, summing to 10000) and the recorded
    // saturations in sixteenths.
    static_assert(SATURATIONS[0] == 17 / 16.0f && SATURATIONS[1] == 18 / 16.0f &&
                  SATURATIONS[2] == 20 / 16.0f && SATURATIONS[3] == 24 / 16.0f &&
                  SATURATIONS[4] == 32 / 16.0f);
    int32_t d0 = 0, d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgba + i * 4;
        const int32_t luma = 2126 * p[0] + 7152 * p[1] + 722 * p[2];
        const int32_t low = 10000 * int32_t(std::min({p[0], p[1], p[2]}));
        // 16 * ((s - 1) * luma - s * low) for s = n / 16.
        d0 = std::max(d0, 1 * luma - 17 * low);
        d1 = std::max(d1, 2 * luma - 18 * low);
        d2 = std::max(d2, 4 * luma - 20 * low);
        d3 = std::max(d3, 8 * luma - 24 * low);
        d4 = std::max(d4, 16 * luma - 32 * low);
    }
    const int32_t found[SATURATIONS.size()] = {d0, d1, d2, d3, d4};
    for (size_t k = 0; k < SATURATIONS.size(); ++k) {
        depth_[k] = std::max(depth_[k], float(found[k]) / (16.0f * 10000.0f * 255.0f));
    }
}

float ClampDepth::at(float saturation) const {
    if (saturation <= 1) {
        return 0;
    }
    float fromS = 1, fromD = 0;
    for (size_t k = 0; k < SATURATIONS.size(); ++k) {
        if (saturation <= SATURATIONS[k]) {
            const float t = (saturation - fromS) / (SATURATIONS[k] - fromS);
            return fromD + (depth_[k] - fromD) * t;
        }
        fromS = SATURATIONS[k];
        fromD = depth_[k];
    }
    return UNKNOWN;
}

float ClampDepth::ofColor(float r, float g, float b, float saturation) {
    if (saturation <= 1) {
        return 0;
    }
    const float luma = LUMA_R * r + LUMA_G * g + LUMA_B * b;
    return std::max(0.0f, (saturation - 1) * luma - saturation * std::min({r, g, b}));
}

float ClampDepth::tinted(float r, float g, float b, float saturation) const {
    if (saturation <= 1) {
        return 0;
    }
    const float high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high <= 0) {
        return 0;
    }
    if (low <= 0) {
        return UNKNOWN;
    }
    // With t the tint and x a texel, (s - 1) L(t x) - s t_i x_i is at most
    // (s - 1) high L(x) - s low x_i = s low (k' L(x) - x_i) for
    // k' = (s - 1) / s * high / low, which is s low / s' times the image's
    // own depth at the saturation s' = 1 / (1 - k').
    const float k = (saturation - 1) / saturation * high / low;
    if (k >= 1) {
        return UNKNOWN;
    }
    const float s2 = 1 / (1 - k);
    const float own = at(s2);
    return own == UNKNOWN ? UNKNOWN : saturation * low / s2 * own;
}

} // namespace engine
