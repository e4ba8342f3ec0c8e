/*
 * Both functions fix the viewport's height at VIEWPORT_HEIGHT and derive the rest from the
 * screen's proportions.
 */
#include "engine/core/screen_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vector2 viewportForScreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {1080, VIEWPORT_HEIGHT};
    }
    return {std::round(VIEWPORT_HEIGHT * float(width) / float(height)), VIEWPORT_HEIGHT};
}

SafeArea safeAreaForScreen(const SafeArea& insets, Vector2 screenSize) {
    // Written as a negation so that a NaN size also ends here.
    if (!(screenSize.x > 0 && screenSize.y > 0)) {
        return {};
    }
    const float scale = VIEWPORT_HEIGHT / screenSize.y;
    auto inViewport = [scale](float inset) {
        // On a screen 960 tall the scale is 2, so an inset of 30 becomes 60; NaN or infinity
        // counts as 0.
        return std::isfinite(inset) ? std::max(0.0f, inset) * scale : 0.0f;
    };
    return {inViewport(insets.left), inViewport(insets.top), inViewport(insets.right),
            inViewport(insets.bottom)};
}

} // namespace engine
