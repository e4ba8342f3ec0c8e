#include "engine/gui/style_box_rounded.h"

#include "engine/scene/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Mask radii in steps of about the square root of two, so a corner's mask
// is drawn at between 0.71 and 1.41 times its size and its one-texel fade
// stays between 0.7 and 1.4 pixels wide on screen.
constexpr std::array<int, 15> MASK_RADII{2, 3, 4, 6, 8, 11, 16, 23, 32, 45, 64, 91, 128, 181, 256};
// Below this many pixels a corner is not visibly round: plain rectangles.
constexpr float ROUND_PIXELS = 0.5f;
// A ring's inner radius is kept in quarter texels: close ratios share a mask.
constexpr float INNER_STEPS = 4;
// Masks for rings of unusual ratios are made on demand; past this many the
// kept ones are dropped and remade as they are needed.
constexpr size_t MAX_MASKS = 96;

std::map<std::pair<int, int>, Texture>& masks() {
    static std::map<std::pair<int, int>, Texture> kept;
    return kept;
}

// The covered part of a texel whose centre lies `distance` from the centre
// of a disc of `radius`: one inside, none outside, a linear fade across the
// one texel the edge passes through.
float coverage(float radius, float distance) {
    return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}

Texture makeMask(int radius, float inner) {
    std::vector<uint8_t> rgba(size_t(radius) * size_t(radius) * 4, 255);
    const float r = float(radius);
    for (int y = 0; y < radius; ++y) {
        for (int x = 0; x < radius; ++x) {
            float d = std::hypot(r - (float(x) + 0.5f), r - (float(y) + 0.5f));
            float a = coverage(r, d) - (inner > 0 ? coverage(inner, d) : 0.0f);
            rgba[(size_t(y) * size_t(radius) + size_t(x)) * 4 + 3] = uint8_t(std::lround(a * 255));
        }
    }
    return Texture::fromPixels("(rounded corner " + std::to_string(radius) + ")", radius, radius,
                               std::move(rgba));
}

// The four corners of `rect`, each a square of `radius`, drawn from `mask`
// mirrored so that its rounded side faces outwards.
void drawCorners(Canvas& canvas, Rect2 rect, float radius, const Texture& mask, Color color,
                 const Transform2D& xf) {
    const float m = float(mask.width());
    const float x0 = rect.position.x, y0 = rect.position.y;
    const float x1 = x0 + rect.size.x - radius, y1 = y0 + rect.size.y - radius;
    canvas.drawTexture(mask, {{x0, y0}, {radius, radius}}, Rect2{0, 0, m, m}, color, xf);
    canvas.drawTexture(mask, {{x1, y0}, {radius, radius}}, Rect2{m, 0, -m, m}, color, xf);
    canvas.drawTexture(mask, {{x0, y1}, {radius, radius}}, Rect2{0, m, m, -m}, color, xf);
    canvas.drawTexture(mask, {{x1, y1}, {radius, radius}}, Rect2{m, m, -m, -m}, color, xf);
}

void drawIfAny(Canvas& canvas, Rect2 r, Color color, const Transform2D& xf) {
    if (r.size.x > 0 && r.size.y > 0) {
        canvas.drawRect(r, color, xf);
    }
}

float capRadius(Rect2 r, float radius) {
    return std::clamp(radius, 0.0f, std::min(r.size.x, r.size.y) / 2);
}

} // namespace

float StyleBoxRounded::pixelScale(const Canvas& canvas, const Transform2D& transform) {
    return std::sqrt(std::abs((canvas.viewTransform() * transform).determinant()));
}

int StyleBoxRounded::maskRadiusFor(float pixels) {
    int best = MASK_RADII.front();
    float bestRatio = INFINITY;
    for (int radius : MASK_RADII) {
        float ratio = std::abs(std::log(float(radius) / std::max(pixels, 1e-3f)));
        if (ratio < bestRatio) {
            best = radius;
            bestRatio = ratio;
        }
    }
    return best;
}

Texture StyleBoxRounded::cornerMask(int radius, float innerRadius) {
    int innerKey = std::max(0, int(std::lround(innerRadius * INNER_STEPS)));
    auto& kept = masks();
    auto key = std::make_pair(radius, innerKey);
    if (auto it = kept.find(key); it != kept.end()) {
        return it->second;
    }
    if (kept.size() >= MAX_MASKS) {
        kept.clear();
    }
    Texture mask = makeMask(radius, float(innerKey) / INNER_STEPS);
    kept.emplace(key, mask);
    return mask;
}

size_t StyleBoxRounded::maskCount() {
    return masks().size();
}

void StyleBoxRounded::fill(Canvas& canvas, Rect2 r, float radius, Color color, const Transform2D& xf) {
    if (r.size.x <= 0 || r.size.y <= 0) {
        return;
    }
    radius = capRadius(r, radius);
    const float pixels = radius * pixelScale(canvas, xf);
    if (pixels < ROUND_PIXELS) {
        canvas.drawRect(r, color, xf);
        return;
    }
    drawCorners(canvas, r, radius, cornerMask(maskRadiusFor(pixels), 0), color, xf);
    const float x0 = r.position.x, y0 = r.position.y, w = r.size.x, h = r.size.y;
    drawIfAny(canvas, {{x0 + radius, y0}, {w - 2 * radius, radius}}, color, xf);
    drawIfAny(canvas, {{x0, y0 + radius}, {w, h - 2 * radius}}, color, xf);
    drawIfAny(canvas, {{x0 + radius, y0 + h - radius}, {w - 2 * radius, radius}}, color, xf);
}

void StyleBoxRounded::ring(Canvas& canvas, Rect2 r, float radius, float width, Color color,
                           const Transform2D& xf) {
    if (r.size.x <= 0 || r.size.y <= 0 || width <= 0) {
        return;
    }
    if (2 * width >= std::min(r.size.x, r.size.y)) {
        fill(canvas, r, radius, color, xf);
        return;
    }
    radius = capRadius(r, radius);
    const float pixels = radius * pixelScale(canvas, xf);
    const float x0 = r.position.x, y0 = r.position.y, w = r.size.x, h = r.size.y;
    const float x1 = x0 + w, y1 = y0 + h;
    if (pixels < ROUND_PIXELS) {
        // Square corners: four bars, top and bottom the whole width.
        drawIfAny(canvas, {{x0, y0}, {w, width}}, color, xf);
        drawIfAny(canvas, {{x0, y1 - width}, {w, width}}, color, xf);
        drawIfAny(canvas, {{x0, y0 + width}, {width, h - 2 * width}}, color, xf);
        drawIfAny(canvas, {{x1 - width, y0 + width}, {width, h - 2 * width}}, color, xf);
        return;
    }
    const int maskRadius = maskRadiusFor(pixels);
    if (width < radius) {
        // The inside's corners are rounded too, about the same centres: each
        // corner is a quarter ring, and the straight parts are four bars.
        float inner = (radius - width) / radius * float(maskRadius);
        drawCorners(canvas, r, radius, cornerMask(maskRadius, inner), color, xf);
        drawIfAny(canvas, {{x0 + radius, y0}, {w - 2 * radius, width}}, color, xf);
        drawIfAny(canvas, {{x0 + radius, y1 - width}, {w - 2 * radius, width}}, color, xf);
        drawIfAny(canvas, {{x0, y0 + radius}, {width, h - 2 * radius}}, color, xf);
        drawIfAny(canvas, {{x1 - width, y0 + radius}, {width, h - 2 * radius}}, color, xf);
        return;
    }
    // A band at least as wide as the radius: the inside has square corners
    // beyond the rounded ones, so each corner is a whole quarter disc, the
    // top and bottom run between them, and the sides reach the inside.
    drawCorners(canvas, r, radius, cornerMask(maskRadius, 0), color, xf);
    drawIfAny(canvas, {{x0 + radius, y0}, {w - 2 * radius, radius}}, color, xf);
    drawIfAny(canvas, {{x0 + radius, y1 - radius}, {w - 2 * radius, radius}}, color, xf);
    drawIfAny(canvas, {{x0 + width, y0 + radius}, {w - 2 * width, width - radius}}, color, xf);
    drawIfAny(canvas, {{x0 + width, y1 - width}, {w - 2 * width, width - radius}}, color, xf);
    drawIfAny(canvas, {{x0, y0 + radius}, {width, h - 2 * radius}}, color, xf);
    drawIfAny(canvas, {{x1 - width, y0 + radius}, {width, h - 2 * radius}}, color, xf);
}

} // namespace engine
