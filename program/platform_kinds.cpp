// The platforms of the native build: headless, and the desktop's window.

#include "classes/initializer/initializer.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/core/log.h"
#include "engine/core/screen_shape.h"
#include "engine/main/platform.h"
#include "engine/scene/canvas.h"
#include "engine/servers/servers.h"
#include "program/platform_factory.h"

#include <array>

namespace tumblepaw {

namespace {

// The game's name for its window and for its per-user data folder. No
// organisation folder: the window keeps its save where every other run
// does (~/.local/share/tumblepaw/ on Linux, as Storage finds it).
constexpr const char* WINDOW_TITLE = "Tumblepaw";
constexpr const char* ORGANISATION = "";
constexpr const char* APPLICATION = "tumblepaw";

std::unique_ptr<engine::Platform> makeHeadless(const Options& options, engine::Servers& servers,
                                               std::string& why) {
    (void)why;
    engine::installHeadlessServers(servers);
    auto platform = std::make_unique<engine::HeadlessPlatform>(options.fps);
    if (options.window) {
        platform->setViewportSize(engine::viewportForScreen(options.window->width, options.window->height));
    }
    if (options.safeArea) {
        platform->setSafeArea(*options.safeArea);
    }
    // --frame-times counts what each frame draws, so it draws them too.
    if (!options.screenshots.empty() || options.frameTimes) {
        // Pictures without a window: the OpenGL renderer on SDL's offscreen
        // video driver, one pixel per viewport pixel; the virtual clock and
        // the headless audio stay.
        std::string offscreenWhy;
        if (auto offscreen = engine::OffscreenRenderDriver::create(offscreenWhy)) {
            platform->nullDriver().setOffscreen(std::move(offscreen));
        } else {
            engine::logError("tumblepaw: no offscreen drawing (" + offscreenWhy +
                             "); screenshots cannot be taken and frames not counted");
        }
    }
    return platform;
}

std::unique_ptr<engine::Platform> makeDesktop(const Options& options, engine::Servers& servers,
                                              std::string& why) {
    engine::SdlPlatform::Options o;
    o.title = WINDOW_TITLE;
    o.organisation = ORGANISATION;
    o.application = APPLICATION;
    o.maxFps = options.fps;
    if (options.window) {
        o.width = options.window->width;
        o.height = options.window->height;
    }
    o.safeArea = options.safeArea;
    o.prefetchFolders = {Initializer::IMAGE_FOLDER};
    auto platform = engine::SdlPlatform::create(o, why);
    if (!platform) {
        return nullptr;
    }
    // SDL sound (the headless driver without a device), web addresses,
    // rumble, the pref path.
    platform->installServers(servers);
    // Pictures are read after the frame is shown, so frames stay in the
    // off-screen target when some are to be taken.
    platform->glDriver().setDrawStraightToWindow(options.screenshots.empty());
    return platform;
}

constexpr std::array<PlatformKind, 2> KINDS{{
    {"headless", &makeHeadless, false},
    {"desktop", &makeDesktop, true},
}};

} // namespace

std::span<const PlatformKind> platformKinds() {
    return KINDS;
}

} // namespace tumblepaw
