#include "program/platform_factory.h"

#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/core/platform.h"
#include "engine/scene/canvas.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

std::unique_ptr<engine::Platform> createWindowPlatform(const Options& options, std::string& why) {
    engine::SdlPlatform::Options o;
    o.maxFps = options.fps;
    if (options.window) {
        o.width = options.window->width;
        o.height = options.window->height;
    }
    o.safeArea = options.safeArea;
    auto platform = engine::SdlPlatform::create(o, why);
    if (!platform) {
        return nullptr;
    }
    // SDL sound (dummy without a device), web addresses, rumble, pref path.
    platform->installServers(engine::servers());
    return platform;
}

std::unique_ptr<engine::RenderDriver> createOffscreenDriver(const Options& options, std::string& why) {
    // The OpenGL renderer on SDL's offscreen video driver, one pixel per
    // viewport pixel; the virtual clock and the headless audio stay.
    (void)options;
    return engine::OffscreenRenderDriver::create(why);
}

} // namespace tumblepaw
