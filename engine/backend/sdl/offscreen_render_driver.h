#pragma once
// OffscreenRenderDriver: the OpenGL renderer on a hidden window of its own,
// one pixel per viewport pixel, for pictures without a display: headless
// screenshots, tests and benchmarks. It starts SDL's offscreen video driver
// (Mesa draws through EGL) unless video is already running.

#include "engine/backend/sdl/gl_render_driver.h"
#include "engine/backend/sdl/gl_window.h"

#include <memory>
#include <string>

namespace engine {

class OffscreenRenderDriver : public RenderDriver {
public:
    // nullptr with a sentence in `error` when no GL context can be made.
    static std::unique_ptr<OffscreenRenderDriver> create(std::string& error);
    ~OffscreenRenderDriver() override;

    void beginFrame(Vector2 viewportSize, Color clearColor) override {
        driver_->beginFrame(viewportSize, clearColor);
    }
    void submit(const Canvas& canvas) override { driver_->submit(canvas); }
    void endFrame(const ScreenAdjustmentState& adjustment) override { driver_->endFrame(adjustment); }
    std::optional<Image> readPixels() override { return driver_->readPixels(); }
    Vector2 measureText(const Font& font, std::string_view utf8) override {
        return driver_->measureText(font, utf8);
    }

    GlRenderDriver& gl() { return *driver_; }
    const GlWindow& window() const { return *window_; }

private:
    OffscreenRenderDriver() = default;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<GlRenderDriver> driver_;
};

} // namespace engine
