#pragma once
// The logical viewport a screen of a given shape gets: always 1920 units
// tall, as wide as the screen's aspect makes it (a 9:16 window gives
// 1080 x 1920, a 20:9 phone 864 x 1920, a 3:4 tablet 1440 x 1920). Both the
// window and the headless runs size their viewport by it.

#include "engine/core/math.h"
#include "engine/core/safe_area.h"

namespace engine {

constexpr float VIEWPORT_HEIGHT = 1920;

// The viewport of a screen `width` x `height` (pixels or any unit); the
// default 1080 x 1920 for a shape without area.
Vector2 viewportForScreen(int width, int height);

// The safe area, in viewport units, of a screen `screenSize` whose cut-outs
// and rounded corners reach `insets` in from its edges, both measured on the
// screen (pixels, or a web page's CSS pixels: the page reads its
// env(safe-area-inset-*) and hands them here with its canvas's size). The
// viewport is the screen scaled to 1920 tall, so every inset scales by
// 1920 / height. A screen without area, or a negative inset, gives none.
SafeArea safeAreaForScreen(const SafeArea& insets, Vector2 screenSize);

} // namespace engine
