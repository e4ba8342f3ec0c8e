#pragma once
// One hidden window and renderer on SDL's offscreen video driver, shared by
// the drawing tests (making a GL context takes a while), and small helpers
// to read pixels and write fixture images.

#include "engine/backend/sdl/gl_render_driver.h"
#include "engine/backend/sdl/gl_window.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// The shared offscreen renderer; skips the calling test when no GL context
// can be had at all (never the case with Mesa installed).
GlRenderDriver* offscreenDriver();
// The window behind it (its GL functions), or nullptr with no renderer.
GlWindow* offscreenWindow();
Rgba pixelAt(const Image& image, int x, int y);
// Writes a w x h PNG into this test process's temporary folder; `colour(x, y)` gives each pixel.
std::string writePng(const std::string& name, int w, int h, Rgba (*colour)(int x, int y));

} // namespace engine::test
