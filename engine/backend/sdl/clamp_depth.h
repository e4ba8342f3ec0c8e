#pragma once
// ClampDepth: how far below zero the screen adjustment pushes an image's
// colours, so the renderer knows when it may apply the adjustment to each
// quad as it is drawn instead of to the finished picture.
//
// Brightness and saturation together are one linear map of a colour c:
// brightness * (saturation * c + (1 - saturation) * luminance(c)). Linear,
// it gives the same result whether it is applied to each layer before
// blending or to the blended picture, as long as no value leaves 0..1 on
// the way: an 8-bit target clamps every layer. A saturation at most one
// (with brightness at most one) keeps every colour in range; one above
// one takes a channel below zero by (saturation - 1) * luminance -
// saturation * channel, times the brightness. This records, for an image's
// premultiplied texels, the most that reaches at a few saturations; the
// depth is a maximum of such lines, so it is convex in the saturation and
// the straight line between two recorded saturations bounds it from
// above. A filtered sample, a weighted mean of texels, goes no deeper
// than the deepest of them.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class ClampDepth {
public:
    // The saturations recorded; above the last nothing is known.
    static constexpr std::array<float, 5> SATURATIONS = {1.0625f, 1.125f, 1.25f, 1.5f, 2.0f};

    using Samples = std::array<float, SATURATIONS.size()>;

    ClampDepth() = default;
    // The depths at SATURATIONS, as samples() gave them (an atlas index).
    explicit ClampDepth(const Samples& samples) : depth_(samples) {}
    const Samples& samples() const { return depth_; }

    // Takes in `pixels` premultiplied RGBA texels.
    void add(const uint8_t* premultipliedRgba, size_t pixels);
    // The deepest any texel goes below zero (0..1 units, brightness one) at
    // `saturation`: an upper bound, 0 at or below one, a huge number past
    // the last recorded saturation.
    float at(float saturation) const;
    // The depth of a single colour (0..1, not premultiplied by anything
    // else): exact.
    static float ofColor(float r, float g, float b, float saturation);
    // The depth of an image tinted by (r, g, b), each in 0..1: an upper
    // bound from this image's own. A tint scales channels apart, so the
    // image is taken at the saturation whose pull toward grey matches the
    // tint's widest ratio of channels.
    float tinted(float r, float g, float b, float saturation) const;

private:
    Samples depth_{};
};

} // namespace engine
