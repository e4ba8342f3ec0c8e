/*
 * Acts on the parsed options in a fixed order: the save dump ends the run before any node is
 * added, the demo controls take the place of the game, and otherwise the input script is loaded
 * and the game started. The exit codes are 0 after a dump, 1 without a readable save and 2 for an
 * input script that cannot be used.
 */
#include "program/game_main.h"

#include "classes/global/resource_loader.h"
#include "classes/initializer/game_start.h"
#include "engine/backend/sdl/demo/demo_controls.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"
#include "program/frame_time_report.h"
#include "program/input_script.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace tumblepaw {

std::optional<int> bootGame(engine::SceneTree& tree, const Options& options) {
    if (options.dumpSave) {
        // The decrypted save text of the user folder, and nothing else.
        const std::filesystem::path userDir = engine::servers().storage.userDir();
        const std::optional<std::string> text = ResourceLoader::dumpSavefile(userDir);
        if (!text) {
            engine::logError("tumblepaw: no readable save file in " + userDir.string());
            return 1;
        }
        // Written by size, so a zero byte inside the text does not cut it short.
        std::fwrite(text->data(), 1, text->size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
    // Added before the demo branch returns, so the demo controls can be timed as well.
    if (options.frameTimes) {
        tree.root()->addChild(std::make_unique<FrameTimeReport>());
    }
    if (options.demoControls) {
        engine::buildDemoControls(tree);
        return std::nullopt;
    }
    if (!options.inputFile.empty()) {
        std::string why;
        std::optional<std::vector<ScriptedInput>> events;
        if (const std::optional<std::string> text = readInputScript(options.inputFile, why)) {
            events = parseInputScript(*text, why);
        }
        // Empty after a failed read or a failed parse; `why` holds the reason from whichever it
        // was.
        if (!events) {
            engine::logError("tumblepaw: " + why);
            return 2;
        }
        tree.root()->addChild(std::make_unique<InputScript>(std::move(*events)));
    }
    GameStart start;
    if (options.play) {
        start.play = GameStart::Play{options.play->pack, options.play->track, options.play->difficulty};
    }
    start.tutorial = options.tutorial;
    start.autoplay = options.autoplay;
    startGame(tree, start);
    return std::nullopt;
}

} // namespace tumblepaw
