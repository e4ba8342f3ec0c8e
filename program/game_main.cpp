#include "program/game_main.h"

#include "classes/global/resource_loader.h"
#include "classes/initializer/game_start.h"
#include "engine/backend/headless/null_render_driver.h"
#include "engine/backend/sdl/demo/demo_controls.h"
#include "engine/backend/sdl/gl_render_driver.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"
#include "program/input_script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace tumblepaw {

namespace {

// Collects the wall time between frames and, in a window, what the renderer
// spent drawing and presenting each one, and prints their median and 99th
// percentile on standard error when the program ends (--frame-times), with
// the draw calls and the overdraw of each drawn frame (headless: every frame
// is drawn offscreen for it). A diagnostic of the program, so it reads the
// wall clock, not the tree's.
class FrameTimeReport : public engine::Node {
public:
    FrameTimeReport() : engine::Node("FrameTimeReport") {}
    ~FrameTimeReport() override {
        std::string line =
            "tumblepaw: " + std::to_string(frames_) + " frames; between frames " + summary(intervals_);
        if (!drawing_.empty()) {
            line += "; drawing and presenting " + summary(drawing_);
        }
        if (!drawCalls_.empty()) {
            line += "; draw calls " + counts(drawCalls_, "%.0f") + "; overdraw " + counts(overdraw_, "%.2f") +
                    " pixels written per pixel";
        }
        engine::logError(line);
    }

    void process(double delta) override {
        (void)delta;
        auto now = std::chrono::steady_clock::now();
        ++frames_;
        if (last_) {
            intervals_.push_back(std::chrono::duration<double>(now - *last_).count());
        }
        last_ = now;
        // The figure of the frame drawn last, which is the previous one.
        engine::SceneTree* t = getTree();
        engine::RenderDriver* driver = t != nullptr ? t->renderDriver() : nullptr;
        if (auto* gl = dynamic_cast<engine::GlRenderDriver*>(driver)) {
            if (gl->lastFrameSeconds() > 0) {
                drawing_.push_back(gl->lastFrameSeconds());
                noteDrawing(gl->stats());
            }
        } else if (auto* null = dynamic_cast<engine::NullRenderDriver*>(driver)) {
            // Headless: the frames the offscreen renderer drew.
            auto* offscreen = dynamic_cast<engine::OffscreenRenderDriver*>(null->offscreen());
            if (offscreen != nullptr && null->lastFrameDrawnOffscreen() && null->stats().frames > 0) {
                noteDrawing(offscreen->gl().stats());
            }
        }
    }

private:
    void noteDrawing(const engine::GlRenderDriver::Stats& stats) {
        drawCalls_.push_back(double(stats.drawCalls));
        overdraw_.push_back(stats.overdraw());
    }

    // Median and largest of per-frame figures.
    static std::string counts(std::vector<double> values, const char* format) {
        std::sort(values.begin(), values.end());
        char median[32], most[32];
        std::snprintf(median, sizeof median, format, values[values.size() / 2]);
        std::snprintf(most, sizeof most, format, values.back());
        return std::string("median ") + median + ", most " + most;
    }

    static std::string summary(std::vector<double> seconds) {
        if (seconds.empty()) {
            return "no figures";
        }
        std::sort(seconds.begin(), seconds.end());
        auto at = [&](double q) {
            return seconds[std::min(seconds.size() - 1, size_t(q * double(seconds.size())))];
        };
        char text[128];
        std::snprintf(text, sizeof text, "median %.2f ms, 99th percentile %.2f ms, longest %.2f ms",
                      at(0.5) * 1e3, at(0.99) * 1e3, seconds.back() * 1e3);
        return text;
    }

    std::optional<std::chrono::steady_clock::time_point> last_;
    long frames_ = 0;
    std::vector<double> intervals_;
    std::vector<double> drawing_;
    std::vector<double> drawCalls_;
    std::vector<double> overdraw_;
};

} // namespace

std::optional<int> bootGame(engine::SceneTree& tree, const Options& options) {
    if (options.dumpSave) {
        // The decrypted save text of the user folder, and nothing else.
        const std::filesystem::path userDir = engine::servers().storage.userDir();
        const std::optional<std::string> text = ResourceLoader::dumpSavefile(userDir);
        if (!text) {
            engine::logError("tumblepaw: no readable save file in " + userDir.string());
            return 1;
        }
        std::fwrite(text->data(), 1, text->size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    }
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
