// The tumblepaw program: parses the command line, sets the engine up on the
// headless or the windowed platform, boots the game and runs the main loop.

#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_tree.h"
#include "engine/core/screen_shape.h"
#include "engine/servers/servers.h"
#include "program/game_main.h"
#include "program/options.h"
#include "program/platform_factory.h"
#include "program/screenshots.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

engine::HeadlessPlatform* headless = nullptr;

} // namespace

engine::HeadlessPlatform* tumblepaw::headlessPlatform() {
    return headless;
}

int main(int argc, char** argv) {
    tumblepaw::Options options;
    std::string error;
    if (!tumblepaw::parseOptions(argc, argv, options, error)) {
        engine::logError("tumblepaw: " + error + " (see --help)");
        return 2;
    }
    if (options.help) {
        std::fputs(tumblepaw::usageText().c_str(), stdout);
        return 0;
    }

    engine::Servers& servers = engine::servers();
    const std::string dataDir = options.dataDir.empty() ? TUMBLEPAW_DATA_DIR : options.dataDir;
    // Without its data folder the game has nothing to show: say so and stop,
    // rather than opening on a splash that leads nowhere. A folder that is
    // there but damaged is the beatmap library's to report, file by file.
    std::error_code dataError;
    if (!std::filesystem::is_directory(dataDir, dataError)) {
        engine::logError("tumblepaw: no game data folder at " + dataDir +
                         " (build the content target, or give the folder with --data-dir)");
        return 1;
    }
    servers.storage.setDataDir(dataDir);
    if (!options.userDir.empty()) {
        servers.storage.setUserDir(options.userDir);
    }

    std::unique_ptr<engine::Platform> platform;
    // --dump-save only prints the save file: it needs no window.
    if (!options.headless && !options.dumpSave) {
        std::string why;
        platform = tumblepaw::createWindowPlatform(options, why);
        if (!platform) {
            engine::logError("tumblepaw: cannot open the game window (" + why +
                             "); use --headless to run without one");
            return 1;
        }
    }
    if (!platform) {
        engine::installHeadlessServers(servers);
        auto virtualPlatform = std::make_unique<engine::HeadlessPlatform>(options.fps);
        if (options.window) {
            virtualPlatform->setViewportSize(
                engine::viewportForScreen(options.window->width, options.window->height));
        }
        if (options.safeArea) {
            virtualPlatform->setSafeArea(*options.safeArea);
        }
        if (!options.screenshots.empty()) {
            // Pictures without a window: draw offscreen as well.
            std::string why;
            if (auto offscreen = tumblepaw::createOffscreenDriver(options, why)) {
                virtualPlatform->nullDriver().setOffscreen(std::move(offscreen));
            } else {
                engine::logError("tumblepaw: no offscreen drawing (" + why +
                                 "); screenshots cannot be taken");
            }
        }
        headless = virtualPlatform.get();
        platform = std::move(virtualPlatform);
    }

    int code;
    {
        engine::SceneTree tree;
        tree.setViewportSize(platform->viewportSize());
        if (options.safeArea) {
            // Before the boot, so the first layouts already keep clear of it.
            tree.setSafeArea(*options.safeArea);
        }
        code = tumblepaw::bootGame(tree, options);
        if (code < 0) {
            engine::MainLoop loop(tree, *platform);
            loop.maxSeconds = options.seconds;
            tumblepaw::ScreenshotTaker screenshots(options.screenshots);
            loop.afterFrame = [&screenshots](engine::SceneTree& t) { screenshots.afterFrame(t); };
            code = loop.run();
            if (!screenshots.allTaken() && code == 0) {
                code = 1;
            }
        }
    }
    headless = nullptr;
    return code;
}
