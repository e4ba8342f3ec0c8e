#include "program/platform_factory.h"

#include "engine/core/platform.h"
#include "engine/scene/canvas.h"

namespace tumblepaw {

std::unique_ptr<engine::Platform> createWindowPlatform(const Options& options, std::string& why) {
    // The SDL backend plugs in here.
    (void)options;
    why = "this build has no window backend";
    return nullptr;
}

std::unique_ptr<engine::RenderDriver> createOffscreenDriver(const Options& options, std::string& why) {
    // The SDL backend's offscreen drawing plugs in here.
    (void)options;
    why = "this build has no offscreen renderer";
    return nullptr;
}

} // namespace tumblepaw
