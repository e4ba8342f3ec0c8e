#pragma once
// The size of the browser canvas's drawing buffer for a page of a given CSS
// size: the CSS size times the device's pixel ratio, scaled down (keeping the
// aspect) where that would be wider than the cap. A dense phone screen (3
// device pixels per CSS pixel, 1170 wide) would otherwise draw and blend
// more pixels than the game's own layout (1080 wide) has detail for.
// Plain arithmetic, kept apart from the browser code so it is tested natively.

#include <algorithm>
#include <cmath>

namespace engine {

struct DrawingBuffer {
    int width = 1;
    int height = 1;
};

inline DrawingBuffer drawingBufferFor(double cssWidth, double cssHeight, double pixelRatio, int maxWidth) {
    // A page still laying out (zero size) or a broken ratio draws one pixel
    // per CSS pixel rather than nothing.
    if (!(pixelRatio > 0) || !std::isfinite(pixelRatio)) {
        pixelRatio = 1;
    }
    cssWidth = std::isfinite(cssWidth) ? std::max(1.0, cssWidth) : 1.0;
    cssHeight = std::isfinite(cssHeight) ? std::max(1.0, cssHeight) : 1.0;
    double scale = pixelRatio;
    if (maxWidth > 0 && cssWidth * scale > maxWidth) {
        scale = maxWidth / cssWidth;
    }
    DrawingBuffer out;
    out.width = std::max(1, int(std::lround(cssWidth * scale)));
    out.height = std::max(1, int(std::lround(cssHeight * scale)));
    return out;
}

} // namespace engine
