#include "engine/backend/sdl/clamp_depth.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr float LUMA_R = 0.2126f, LUMA_G = 0.7152f, LUMA_B = 0.0722f;
constexpr float UNKNOWN = std::numeric_limits<float>::max();

} // namespace

void ClampDepth::add(const uint8_t* rgba, size_t pixels) {
    constexpr float LAST = SATURATIONS.back();
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = rgba + i * 4;
        const float low = float(std::min({p[0], p[1], p[2]}));
        const float luma = LUMA_R * float(p[0]) + LUMA_G * float(p[1]) + LUMA_B * float(p[2]);
        // Most texels stay in range at every recorded saturation (greys,
        // pale colours, transparency): one test each.
        if ((LAST - 1) * luma <= LAST * low) {
            continue;
        }
        for (size_t k = 0; k < SATURATIONS.size(); ++k) {
            const float s = SATURATIONS[k];
            depth_[k] = std::max(depth_[k], ((s - 1) * luma - s * low) / 255.0f);
        }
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
