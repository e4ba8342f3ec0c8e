// What a frame of the game costs to draw, in full-screen passes: the frames
// of a vanilla level, a hell level and the main menu, each drawn by the
// OpenGL renderer on SDL's offscreen video driver at 1080x1920 (here Mesa's
// llvmpipe, so the GPU work is CPU time too), against the cost of one
// full-screen opaque image drawn by the same renderer at the same size.
//
// A pass is the marginal cost of one more full-screen opaque image in a
// frame: (a frame of nine such images - a frame of one) / 8, so the frame's
// fixed costs (the clear, the colour pass, the finish) count against the
// game's frames, not against the unit. The cases run interleaved, round
// after round, so a change in the machine's load falls on all of them alike;
// the figures are medians over the rounds.
//
// Each game frame is the real game, booted and run headless by its virtual
// clock to a moment (the level with autoplay), then drawn again and again
// from that same state: the scene walk, the draw calls and the colour pass
// the screen would get, waited for until finished.

#include "classes/global/resource_loader.h"
#include "classes/initializer/game_start.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/main/main_loop.h"
#include "engine/scene/scene_renderer.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/texture.h"
#include "engine/servers/servers.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr engine::Vector2 VIEWPORT{1080, 1920};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double timed(const std::function<void()>& draw) {
    auto start = Clock::now();
    draw();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A full-screen opaque picture with some detail (so no driver takes a
// short cut for a flat colour).
engine::Texture opaqueImage() {
    const int w = int(VIEWPORT.x), h = int(VIEWPORT.y);
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / w);
            p[1] = uint8_t(y * 255 / h);
            p[2] = uint8_t((x ^ y) & 0xFF);
            p[3] = 255;
        }
    }
    return engine::Texture::fromPixels("bench/opaque", w, h, std::move(rgba));
}

// A frame of `count` full-screen opaque images, nothing else.
void drawImages(engine::GlRenderDriver& gl, const engine::Texture& image, int count) {
    gl.beginFrame(VIEWPORT, engine::Color(0, 0, 0, 1));
    engine::Canvas canvas;
    canvas.begin(&gl);
    // One row short of the full height: an image over the whole frame would
    // (rightly) hide the ones before it, and the unit is what drawing one
    // costs.
    for (int i = 0; i < count; ++i) {
        canvas.drawTexture(image, engine::Rect2(0, 0, VIEWPORT.x, VIEWPORT.y - 1), std::nullopt,
                           engine::Color(1, 1, 1, 1), engine::Transform2D());
    }
    gl.submit(canvas);
    gl.endFrame(engine::ScreenAdjustmentState{});
    gl.resolve();
    gl.finish();
}

// The game run headless to `seconds` of game time, its frames measured
// with the real fonts (the offscreen renderer stays behind the null one,
// drawing nothing until the frame is measured).
struct GameFrame {
    const char* name;
    tumblepaw::GameStart start;
    double seconds;
    std::unique_ptr<engine::SceneTree> tree;
    engine::SceneRenderer renderer;
};

void runTo(GameFrame& f, engine::HeadlessPlatform& platform) {
    f.tree = std::make_unique<engine::SceneTree>();
    f.tree->setViewportSize(VIEWPORT);
    tumblepaw::startGame(*f.tree, f.start);
    engine::MainLoop loop(*f.tree, platform);
    loop.maxSeconds = f.seconds;
    loop.run();
}

// Returns the seconds of the colour pass alone.
double drawGame(GameFrame& f, engine::GlRenderDriver& gl) {
    f.renderer.renderFrame(*f.tree, gl);
    gl.finish();
    return timed([&] {
        gl.resolve();
        gl.finish();
    });
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 40;
    // An optional first argument: the number of rounds (other arguments,
    // such as Google Benchmark's, are ignored).
    if (argc > 1 && std::atoi(argv[1]) > 0) {
        rounds = std::max(3, std::atoi(argv[1]));
    }
    engine::Servers& servers = engine::servers();
    engine::installHeadlessServers(servers);
    servers.storage.setDataDir(TUMBLEPAW_DATA_DIR);
    const auto userDir =
        std::filesystem::temp_directory_path() / ("tumblepaw_bench_render_" + std::to_string(::getpid()));
    servers.storage.setUserDir(userDir);
    // A returning player: past the consent card and the tutorial, so the
    // menu is the main menu.
    tumblepaw::ResourceLoader().writeSavefile(
        R"({"age_consent_asked":true,"data_consent":true,"user_age":100,"passed_tutorial":true,)"
        R"("locale":"en_US","vcs_timestamp":1})");

    engine::HeadlessPlatform platform(60);
    std::string error;
    auto offscreen = engine::OffscreenRenderDriver::create(error);
    if (!offscreen) {
        std::fprintf(stderr, "bench_render_frame: no offscreen drawing: %s\n", error.c_str());
        return 1;
    }
    engine::GlRenderDriver& gl = offscreen->gl();
    platform.nullDriver().setOffscreen(std::move(offscreen));
    platform.nullDriver().setOffscreenDrawing(engine::NullRenderDriver::OffscreenDrawing::PAUSED);

    tumblepaw::GameStart vanilla;
    vanilla.play = tumblepaw::GameStart::Play{"vanilla", 0, 2};
    vanilla.autoplay = true;
    tumblepaw::GameStart hell;
    hell.play = tumblepaw::GameStart::Play{"hell", 4, 2};
    hell.autoplay = true;
    GameFrame frames[] = {
        {"level", vanilla, 25.0, nullptr, {}},
        {"hell level", hell, 25.0, nullptr, {}},
        {"menu", tumblepaw::GameStart{}, 7.0, nullptr, {}},
    };
    for (GameFrame& f : frames) {
        runTo(f, platform);
    }

    const engine::Texture image = opaqueImage();
    // Uploads, glyphs and shader variants happen once, here.
    drawImages(gl, image, 9);
    for (GameFrame& f : frames) {
        drawGame(f, gl);
    }

    // Each frame is drawn both ways in every round: the normal drawing and
    // the plain reference drawing (own textures, a draw call a quad, all
    // blended), so their ratio is measured under the same load.
    using Drawing = engine::GlRenderDriver::Drawing;
    const Drawing ways[2] = {Drawing::FAST, Drawing::REFERENCE};
    const char* wayNames[2] = {"", " (reference drawing)"};
    std::vector<double> passes;
    struct Figures {
        std::vector<double> seconds, colourPass;
        size_t drawCalls = 0, quads = 0;
        double overdraw = 0;
    };
    std::vector<std::array<Figures, 2>> figures(std::size(frames));
    for (int r = 0; r < rounds; ++r) {
        double one = timed([&] { drawImages(gl, image, 1); });
        double nine = timed([&] { drawImages(gl, image, 9); });
        passes.push_back((nine - one) / 8);
        for (size_t i = 0; i < std::size(frames); ++i) {
            for (size_t w = 0; w < 2; ++w) {
                gl.setDrawing(ways[w]);
                Figures& f = figures[i][w];
                double pass = 0;
                f.seconds.push_back(timed([&] { pass = drawGame(frames[i], gl); }));
                f.colourPass.push_back(pass);
                f.drawCalls = gl.stats().drawCalls;
                f.quads = gl.stats().quads;
                f.overdraw = gl.stats().overdraw();
            }
            gl.setDrawing(Drawing::FAST);
        }
    }
    const double pass = median(passes);
    std::printf("one full-screen opaque image: %.2f ms (median of %d rounds)\n", pass * 1e3, rounds);
    for (size_t i = 0; i < std::size(frames); ++i) {
        for (size_t w = 0; w < 2; ++w) {
            const Figures& f = figures[i][w];
            const double frame = median(f.seconds);
            std::printf(
                "%s frame: %.1f full-screen passes%s (%.2f ms, of it %.2f ms the colour pass; %zu draw "
                "calls, %zu quads, overdraw %.2f)\n",
                frames[i].name, frame / pass, wayNames[w], frame * 1e3, median(f.colourPass) * 1e3,
                f.drawCalls, f.quads, f.overdraw);
        }
        std::printf("%s frame: the normal drawing takes %.2f of the reference drawing's time\n",
                    frames[i].name, median(figures[i][0].seconds) / median(figures[i][1].seconds));
    }
    for (GameFrame& f : frames) {
        f.tree.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(userDir, ec);
    return 0;
}
