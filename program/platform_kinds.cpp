// The platforms of the native build: headless, and the desktop's window.

#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/core/log.h"
#include "engine/main/platform.h"
#include "engine/scene/canvas.h"
#include "engine/servers/servers.h"
#include "program/platform_factory.h"

#include <array>

namespace tumblepaw {

namespace {

// The game's name for its window and for its per-user data folder.
constexpr const char* WINDOW_TITLE = "Tumblepaw";
constexpr const char* ORGANISATION = "tumblepaw";
constexpr const char* APPLICATION = "tumblepaw";

std::unique_ptr<engine::Platform> makeHeadless(const Options& options, engine::Servers& servers,
                                               std::string& why) {
    (void)why;
    engine::installHeadlessServers(servers);
    auto platform = std::make_unique<engine::HeadlessPlatform>(options.fps);
    if (!options.screenshots.empty()) {
        // Pictures without a window: the OpenGL renderer on SDL's offscreen
        // video driver, one pixel per viewport pixel; the virtual clock and
        // the headless audio stay.
        std::string offscreenWhy;
        if (auto offscreen = engine::OffscreenRenderDriver::create(offscreenWhy)) {
            platform->nullDriver().setOffscreen(std::move(offscreen));
        } else {
            engine::logError("tumblepaw: no offscreen drawing (" + offscreenWhy +
                             "); screenshots cannot be taken");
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
    auto platform = engine::SdlPlatform::create(o, why);
    if (!platform) {
        return nullptr;
    }
    // SDL sound (the headless driver without a device), web addresses,
    // rumble, the pref path.
    platform->installServers(servers);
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
