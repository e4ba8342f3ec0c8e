/*
 * Creates the hidden window and its renderer on first request and keeps them for the whole
 * process, so the tests calling in share one GL context. offscreenWindow() goes through
 * offscreenDriver(), which does the creating, so either may be called first. The pixel helpers
 * agree on one layout: RGBA, four bytes a pixel, rows packed without padding. Fixture PNGs land in
 * a folder named after the process id.
 */
#include "offscreen_support.h"

#include "engine/backend/sdl/image_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <unistd.h>

namespace engine::test {

namespace {

// Lives at namespace scope so that it is destroyed after the function-local driver, which was
// created on it.
std::unique_ptr<GlWindow> window;

} // namespace

GlWindow* offscreenWindow() {
    return offscreenDriver() != nullptr ? window.get() : nullptr;
}

GlRenderDriver* offscreenDriver() {
    static std::unique_ptr<GlRenderDriver> driver;
    static bool tried = false;
    // One attempt per process: after a failed one, later callers get nullptr at once and the
    // failure is recorded just for the first.
    if (!tried) {
        tried = true;
        std::string error;
        GlWindow::Options o;
        o.visibility = GlWindow::Visibility::HIDDEN;
        o.forceOffscreenDriver = true;
        o.width = 64;
        o.height = 64;
        window = GlWindow::create(o, error);
        if (window) {
            driver = GlRenderDriver::create(*window, GlRenderDriver::TargetSize::VIEWPORT, error);
        }
        if (!driver) {
            ADD_FAILURE() << "no offscreen renderer: " << error;
        }
    }
    return driver.get();
}

Rgba pixelAt(const Image& image, int x, int y) {
    // In an image 17 wide, pixel (2, 1) starts at byte (1 * 17 + 2) * 4 = 76.
    const uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string writePng(const std::string& name, int w, int h, Rgba (*colour)(int x, int y)) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = colour(x, y);
            uint8_t* p = image.rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            p[3] = uint8_t(c.a);
        }
    }
    // One folder per test process, removed when the process ends: CTest runs
    // the drawing tests side by side, and two of them writing the same image
    // name would read each other's half-written file.
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tumblepaw_sdl_tests_" + std::to_string(::getpid()));
        ~Folder() {
            // The error_code overload reports failure without throwing a filesystem error out of a
            // destructor.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    std::filesystem::create_directories(folder.path);
    const std::filesystem::path& dir = folder.path;
    std::string path = (dir / name).string();
    savePng(image, path);
    return path;
}

} // namespace engine::test
