#include "engine/core/screen_shape.h"

#include <cmath>

namespace engine {

Vector2 viewportForScreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        return {1080, VIEWPORT_HEIGHT};
    }
    return {std::round(VIEWPORT_HEIGHT * float(width) / float(height)), VIEWPORT_HEIGHT};
}

} // namespace engine
