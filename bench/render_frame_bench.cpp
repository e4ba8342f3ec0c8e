// What a frame of the game costs to draw, in full-screen passes: the frames
// of a vanilla level, a hell level and the main menu, each drawn by the
// OpenGL renderer on SDL's offscreen video driver at 1080x1920 (here Mesa's
// llvmpipe, so the GPU work is CPU time too), against the cost of one
// full-screen opaque image drawn by the same renderer at the same size.
//
// A pass is what one full-screen opaque image adds to a frame: a frame of
// that image less a frame of the clear alone (the image takes the clear's
// place, as an opaque background does), so the frame's fixed costs (the
// finish, the calls) count against neither. Stacking images and dividing
// would measure nothing: the renderer leaves out what a later opaque image
// hides, and llvmpipe itself drops, tile by tile, what a later opaque
// triangle covers. (Blending each image over the one before would keep them
// all, but a blended image also reads the target: a larger, flattering unit.)
//
// Unless LP_NUM_THREADS says otherwise, llvmpipe rasterizes in the drawing
// thread itself: the figures are then the work of drawing, which is what a
// phone's fill rate bounds, free of the rasterizer threads' wake-ups, which
// on a shared, loaded machine cost whole scheduler slices per frame and
// swamp the drawing. The cases run interleaved, round after round, so a
// change in the machine's load falls on all of them alike; the figures are
// medians over the rounds.
//
// Each game frame is the real game, booted and run headless by its virtual
// clock to a moment (the level with autoplay), then drawn again and again
// from that same state, and its time split: the scene walk (the tree into
// the canvas's commands, measured on the null driver), the driver's own
// work (quads, text, leaving out what is hidden, the draw calls), the fill
// (waiting for the rasterizer) and the colour pass.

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
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr engine::Vector2 VIEWPORT{1080, 1920};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Whether llvmpipe rasterizes in this thread, so that the thread's CPU
// time is all the drawing's work.
bool drawingInThisThread = false;

// Seconds of `draw`: the thread's CPU time when it does all the drawing
// (what a loaded machine's preemption does not change), else wall time.
double timed(const std::function<void()>& draw) {
    auto now = [] {
        if (drawingInThisThread) {
            timespec t{};
            ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    const double start = now();
    draw();
    return now() - start;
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

// A frame of nothing but the clear, or of one full-screen opaque image.
void drawImage(engine::GlRenderDriver& gl, const engine::Texture* image) {
    gl.beginFrame(VIEWPORT, engine::Color(0, 0, 0, 1));
    engine::Canvas canvas;
    canvas.begin(&gl);
    if (image != nullptr) {
        canvas.drawTexture(*image, engine::Rect2(engine::Vector2(), VIEWPORT), std::nullopt,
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

// Where a frame's time goes, in seconds.
struct Split {
    double walk = 0, driver = 0, fill = 0, colourPass = 0;
    double total() const { return walk + driver + fill + colourPass; }
};

Split drawGame(GameFrame& f, engine::RenderDriver& walkOnly, engine::GlRenderDriver& gl) {
    Split s;
    s.walk = timed([&] { f.renderer.renderFrame(*f.tree, walkOnly); });
    s.driver = timed([&] { f.renderer.renderFrame(*f.tree, gl); }) - s.walk;
    s.fill = timed([&] { gl.finish(); });
    s.colourPass = timed([&] {
        gl.resolve();
        gl.finish();
    });
    return s;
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

    // Before the GL context exists: llvmpipe reads it when it starts.
    ::setenv("LP_NUM_THREADS", "0", 0);
    const std::string threads = std::getenv("LP_NUM_THREADS");
    drawingInThisThread = threads == "0";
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
    engine::RenderDriver& walkOnly = platform.nullDriver();
    // Uploads, glyphs and shader variants happen once, here.
    drawImage(gl, &image);
    for (GameFrame& f : frames) {
        drawGame(f, walkOnly, gl);
    }

    // Each frame is drawn three ways in every round: the normal drawing,
    // the same with every adjusted frame taking the colour pass (as frames
    // were drawn before the quads applied brightness and saturation
    // themselves), and the plain reference drawing (own textures, a draw
    // call a quad, all blended), so their ratios are measured under the
    // same load.
    using Drawing = engine::GlRenderDriver::Drawing;
    constexpr size_t WAYS = 3;
    const Drawing ways[WAYS] = {Drawing::FAST, Drawing::FAST, Drawing::REFERENCE};
    const bool adjustEachQuad[WAYS] = {true, false, true};
    const char* wayNames[WAYS] = {"", " (colour pass always)", " (reference drawing)"};
    std::vector<double> passes;
    struct Figures {
        std::vector<double> total, walk, driver, fill, colourPass;
        size_t drawCalls = 0, quads = 0;
        double overdraw = 0;
        bool adjustedEachQuad = false;
    };
    std::vector<std::array<Figures, WAYS>> figures(std::size(frames));
    for (int r = 0; r < rounds; ++r) {
        const double clear = timed([&] { drawImage(gl, nullptr); });
        const double one = timed([&] { drawImage(gl, &image); });
        passes.push_back(one - clear);
        for (size_t i = 0; i < std::size(frames); ++i) {
            for (size_t w = 0; w < WAYS; ++w) {
                gl.setDrawing(ways[w]);
                gl.setAdjustEachQuad(adjustEachQuad[w]);
                Figures& f = figures[i][w];
                const Split s = drawGame(frames[i], walkOnly, gl);
                f.total.push_back(s.total());
                f.walk.push_back(s.walk);
                f.driver.push_back(s.driver);
                f.fill.push_back(s.fill);
                f.colourPass.push_back(s.colourPass);
                f.drawCalls = gl.stats().drawCalls;
                f.quads = gl.stats().quads;
                f.overdraw = gl.stats().overdraw();
                f.adjustedEachQuad = gl.lastFrameAdjustedEachQuad();
            }
            gl.setDrawing(Drawing::FAST);
            gl.setAdjustEachQuad(true);
        }
    }
    std::printf("llvmpipe rasterizer threads (LP_NUM_THREADS): %s\n",
                drawingInThisThread ? "0, in the drawing thread; times are its CPU time"
                                    : (threads + "; times are wall time").c_str());
    const double pass = median(passes);
    std::printf(
        "one full-screen opaque image: %.2f ms (a frame of it less a frame of the clear; median of %d "
        "rounds)\n",
        pass * 1e3, rounds);
    for (size_t i = 0; i < std::size(frames); ++i) {
        for (size_t w = 0; w < WAYS; ++w) {
            const Figures& f = figures[i][w];
            const double frame = median(f.total);
            std::printf(
                "%s frame: %.1f full-screen passes%s (%.2f ms: scene walk %.2f, driver %.2f, fill %.2f, "
                "colour pass %.2f; %zu draw calls, %zu quads, overdraw %.2f%s)\n",
                frames[i].name, frame / pass, wayNames[w], frame * 1e3, median(f.walk) * 1e3,
                median(f.driver) * 1e3, median(f.fill) * 1e3, median(f.colourPass) * 1e3, f.drawCalls,
                f.quads, f.overdraw, f.adjustedEachQuad ? "; adjusted by each quad" : "");
        }
        std::printf(
            "%s frame: the normal drawing takes %.2f of the time with the colour pass always, %.2f of "
            "the reference drawing's\n",
            frames[i].name, median(figures[i][0].total) / median(figures[i][1].total),
            median(figures[i][0].total) / median(figures[i][2].total));
    }
    for (GameFrame& f : frames) {
        f.tree.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(userDir, ec);
    return 0;
}
