#include "program/platform_factory.h"

#include "engine/main/platform.h"

namespace tumblepaw {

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
    for (const PlatformKind& kind : platformKinds()) {
        if (kind.name == name) {
            return kind.make(options, servers, why);
        }
    }
    why = "no platform named " + std::string(name);
    return nullptr;
}

} // namespace tumblepaw
