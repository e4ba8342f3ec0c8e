#pragma once
// StyleBoxRounded: draws the smooth (anti-aliased) rounded rectangles and
// border rings of flat style boxes through the canvas.
//
// The canvas draws only rectangles and textured rectangles, so a rounded
// box is three plain rectangles for its straight parts and four textured
// squares for its corners. A corner's texture is a generated alpha mask of
// a quarter disc (or, for a border, a quarter ring) whose edge fades over
// one texel, drawn with linear filtering. Masks come in a ladder of sizes
// and each corner uses the one nearest its size on screen, so the fade
// stays about one pixel wide at any radius and under any scale; a ring's
// mask depends only on the ratio of its inner to its outer radius, so a
// box being scaled keeps reusing the same few masks.

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/scene/texture.h"

namespace engine {

class Canvas;

class StyleBoxRounded {
public:
    // Fills `rect` (local coordinates of `transform`) with corners of
    // `radius`, which is capped at half the shorter side (a full circle or
    // a pill at most).
    static void fill(Canvas& canvas, Rect2 rect, float radius, Color color, const Transform2D& transform);
    // Draws the band of `width` just inside the edge of the rounded `rect`,
    // leaving its inside untouched. A band too wide for the box fills it.
    static void ring(Canvas& canvas, Rect2 rect, float radius, float width, Color color,
                     const Transform2D& transform);

    // How many viewport pixels one local unit of `transform` covers once
    // the canvas's view is put in front of it.
    static float pixelScale(const Canvas& canvas, const Transform2D& transform);
    // The mask size (its radius in texels) used for a corner `pixels` wide on screen.
    static int maskRadiusFor(float pixels);
    // The top-left corner mask of `radius` texels: a quarter disc centred on
    // its bottom-right corner, less a disc of `innerRadius` texels (0: none).
    // White, its opacity the covered part of each texel. Made once and kept.
    static Texture cornerMask(int radius, float innerRadius);
    // How many masks are kept (they are made on first use).
    static size_t maskCount();
};

} // namespace engine
