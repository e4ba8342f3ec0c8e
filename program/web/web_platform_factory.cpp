// The program's platforms in the browser build: the page is the window (the
// web platform), and there is no offscreen drawing for headless screenshots.

#include "engine/backend/web/web_platform.h"
#include "engine/core/platform.h"
#include "engine/scene/canvas.h"
#include "engine/servers/servers.h"
#include "program/platform_factory.h"

namespace tumblepaw {

std::unique_ptr<engine::Platform> createWindowPlatform(const Options& options, std::string& why) {
    (void)options;
    auto platform = engine::WebPlatform::create(why);
    if (!platform) {
        return nullptr;
    }
    platform->installServers(engine::servers());
    return platform;
}

std::unique_ptr<engine::RenderDriver> createOffscreenDriver(const Options& options, std::string& why) {
    (void)options;
    why = "the browser build draws only into its page";
    return nullptr;
}

} // namespace tumblepaw
