#include "program/platform_factory.h"

#include "engine/main/platform.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

namespace {

// The game's name for its per-user data folder, on every platform.
constexpr const char* APPLICATION_NAME = "tumblepaw";

} // namespace

std::string_view platformNameFor(const Options& options) {
    if (options.headless || options.dumpSave) {
        return "headless";
    }
    for (const PlatformKind& kind : platformKinds()) {
        if (kind.shown) {
            return kind.name;
        }
    }
    return "headless";
}

std::unique_ptr<engine::Platform> createPlatform(std::string_view name, const Options& options,
                                                 engine::Servers& servers, std::string& why) {
    // The user folder's name where no platform and no --user-dir gives one.
    servers.storage.setApplicationName(APPLICATION_NAME);
    for (const PlatformKind& kind : platformKinds()) {
        if (kind.name == name) {
            return kind.make(options, servers, why);
        }
    }
    why = "no platform named " + std::string(name);
    return nullptr;
}

} // namespace tumblepaw
