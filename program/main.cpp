// The tumblepaw program: parses the command line, sets the engine up on the
// headless or the windowed platform, boots the game and runs the main loop.

#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/core/startup_times.h"
#include "engine/main/main_loop.h"
#include "engine/main/platform.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"
#include "program/data_folder.h"
#include "program/earlier_save_folder.h"
#include "program/frame_time_report.h"
#include "program/game_main.h"
#include "program/options.h"
#include "program/platform_factory.h"
#include "program/screenshots.h"
#include "program/startup_report.h"
#include "program/stop_request.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

int main(int argc, char** argv) {
    const auto launch = engine::StartupTimes::Clock::now();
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

    if (options.startupTimes) {
        engine::StartupTimes::instance().start(launch);
    }

    // From here on SIGTERM and SIGINT end the run after the frame in flight.
    tumblepaw::StopRequest::install();

    engine::Servers& servers = engine::servers();
    const std::string dataDir =
        options.dataDir.empty() ? tumblepaw::defaultDataFolder().string() : options.dataDir;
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

    std::string why;
    std::unique_ptr<engine::Platform> platform =
        tumblepaw::createPlatform(tumblepaw::platformNameFor(options), options, servers, why);
    if (!platform) {
        engine::logError("tumblepaw: cannot open the game window (" + why +
                         "); use --headless to run without one");
        return 1;
    }
    if (options.userDir.empty()) {
        tumblepaw::EarlierSaveFolder::moveSaveUp(servers.storage.userDir());
    }

    int code;
    {
        engine::SceneTree tree;
        tree.setViewportSize(platform->viewportSize());
        if (options.safeArea) {
            // Before the boot, so the first layouts already keep clear of it.
            tree.setSafeArea(*options.safeArea);
        }
        std::optional<int> stopWith;
        {
            engine::StartupTimes::Scope scope("game set-up");
            stopWith = tumblepaw::bootGame(tree, options);
        }
        if (stopWith) {
            code = *stopWith;
        } else {
            engine::MainLoop loop(tree, *platform);
            loop.maxSeconds = options.seconds;
            tumblepaw::ScreenshotTaker screenshots(options.screenshots);
            if (!options.referenceScreenshots.empty()) {
                screenshots.alsoDrawReference(options.referenceScreenshots);
            }
            auto* headless = dynamic_cast<engine::HeadlessPlatform*>(platform.get());
            if (headless != nullptr && headless->nullDriver().offscreen() != nullptr && !options.frameTimes) {
                screenshots.drawOnlyPictureFrames(headless->nullDriver());
            }
            tumblepaw::StartupReport startup(headless != nullptr ? tumblepaw::StartupReport::Clock::VIRTUAL
                                                                 : tumblepaw::StartupReport::Clock::REAL);
            loop.beforeFrame = [&screenshots, &startup](engine::SceneTree& t, double elapsedSeconds) {
                startup.beforeFrame();
                screenshots.beforeFrame(t, elapsedSeconds);
            };
            loop.afterFrame = [&screenshots, &startup, &loop](engine::SceneTree& t) {
                startup.afterFrame(t);
                screenshots.afterFrame(t);
                if (tumblepaw::StopRequest::requested() && !t.isQuitting()) {
                    t.quit(0);
                }
                // The browser never returns from the loop, so what is printed
                // at the end is printed after the last frame.
                if (loop.finished()) {
                    if (auto* report = tumblepaw::FrameTimeReport::in(t)) {
                        report->print();
                    }
                }
            };
            code = loop.run();
            startup.finish();
            if (!screenshots.allTaken() && code == 0) {
                code = 1;
            }
        }
    }
    return code;
}
