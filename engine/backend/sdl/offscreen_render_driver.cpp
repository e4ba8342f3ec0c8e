/*
 * Makes a hidden window, then a renderer on that window's context; a failure at either step
 * returns nullptr with the reason in `error`.
 */
#include "engine/backend/sdl/offscreen_render_driver.h"

namespace engine {

std::unique_ptr<OffscreenRenderDriver> OffscreenRenderDriver::create(std::string& error) {
    std::unique_ptr<OffscreenRenderDriver> d(new OffscreenRenderDriver());
    GlWindow::Options o;
    o.visibility = GlWindow::Visibility::HIDDEN;
    o.forceOffscreenDriver = true;
    o.resizable = false;
    o.width = 64;
    o.height = 64;
    d->window_ = GlWindow::create(o, error);
    // Returning here destroys `d`, whose destructor copes with a renderer that was not made yet.
    if (!d->window_) {
        return nullptr;
    }
    d->driver_ = GlRenderDriver::create(*d->window_, GlRenderDriver::TargetSize::VIEWPORT, error);
    if (!d->driver_) {
        return nullptr;
    }
    return d;
}

// The renderer goes before the window whose context it uses.
OffscreenRenderDriver::~OffscreenRenderDriver() {
    driver_.reset();
}

} // namespace engine
