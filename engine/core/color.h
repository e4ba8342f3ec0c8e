#pragma once
// An RGBA colour with float components from 0 to 1. As a tint (a node's
// `modulate`) 1 leaves a channel unchanged, and `a` is the opacity.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float rIn, float gIn, float bIn, float aIn = 1) : r(rIn), g(gIn), b(bIn), a(aIn) {}

    // "#rgb", "#rrggbb" or "#rrggbbaa", the "#" optional. Asserts on a
    // malformed literal: use parseHtml for text read from outside.
    static Color fromHtml(std::string_view html);
    static std::optional<Color> parseHtml(std::string_view html);
    static constexpr Color fromRgba8(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }

    // 0xRRGGBBAA, each channel rounded from 0..1 to 0..255 (clamped).
    uint32_t toRgba32() const;
    // "rrggbbaa" in lower case, as fromHtml reads it back.
    std::string toHtml(bool withAlpha = true) const;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color& operator*=(const Color& o) { return *this = *this * o; }
    constexpr bool operator==(const Color&) const = default;

    constexpr Color lerp(const Color& to, float t) const { return *this + (to - *this) * t; }
    // The same colour with another opacity.
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Rec. 709 luma of the colour channels.
    constexpr float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
    bool isEqualApprox(const Color& o, float epsilon = 1e-4f) const;
};

} // namespace engine
