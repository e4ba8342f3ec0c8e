// The platform of the browser build: the page. There is no headless run in a
// page (tests and tools run the native build).

#include "engine/backend/web/web_platform.h"
#include "engine/main/platform.h"
#include "engine/servers/servers.h"
#include "program/platform_factory.h"

#include <array>

namespace tumblepaw {

namespace {

std::unique_ptr<engine::Platform> makeBrowser(const Options& options, engine::Servers& servers,
                                              std::string& why) {
    auto platform = engine::WebPlatform::create(why);
    if (!platform) {
        return nullptr;
    }
    // The page's own insets unless the address names a safe area.
    if (options.safeArea) {
        platform->setSafeArea(*options.safeArea);
    }
    // The page's sound, web addresses in a new tab, vibration, the
    // IndexedDB-backed user folder and the late tracks' manifest.
    platform->installServers(servers);
    return platform;
}

constexpr std::array<PlatformKind, 1> KINDS{{
    {"browser", &makeBrowser, true},
}};

} // namespace

std::span<const PlatformKind> platformKinds() {
    return KINDS;
}

} // namespace tumblepaw
