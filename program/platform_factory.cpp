#include "program/platform_factory.h"

#include "engine/core/platform.h"

namespace tumblepaw {

std::unique_ptr<engine::Platform> createWindowPlatform(const Options& options, std::string& why) {
    // The SDL backend plugs in here.
    (void)options;
    why = "this build has no window backend";
    return nullptr;
}

} // namespace tumblepaw
