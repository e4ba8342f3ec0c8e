// The CPU the controls demo takes while it idles in a window: the real main
// loop (vsync or the 60-per-second cap, drawing every frame) for a number of
// seconds, then the process's user and system time over the wall time. Run
// it under a display, e.g.
//   xvfb-run -s "-screen 0 1080x1920x24" build/release/bench/bench_render_idle
// (without one it opens the window on SDL's offscreen video driver).
// On Mesa's llvmpipe the drawing itself is CPU time, on the renderer's
// threads; cpu_percent counts every thread.

#include "engine/backend/sdl/demo/demo_controls.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/main/main_loop.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/screen_adjustment.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

void BM_IdleDemo(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    std::string error;
    auto platform = engine::SdlPlatform::create(engine::SdlPlatform::Options{}, error);
    if (!platform) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        engine::SceneTree tree;
        tree.setViewportSize(platform->viewportSize());
        engine::buildDemoControls(tree);
        if (state.range(1) == 0) {
            // As a menu idles: the adjustment neutral, so the pass is a plain copy.
            tree.root()->getNode<engine::ScreenAdjustment>("DemoControls/ScreenAdjustment")->enabled = false;
        }
        engine::MainLoop loop(tree, *platform);
        loop.maxSeconds = double(state.range(0));
        double cpu0 = cpuSeconds();
        auto wall0 = std::chrono::steady_clock::now();
        loop.run();
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.counters["cpu_percent"] = 100.0 * (cpuSeconds() - cpu0) / wall;
        state.counters["frames"] = double(tree.frameCount());
    }
}
// Seconds to idle; the demo's half-grey adjustment on (1) or off (0).
BENCHMARK(BM_IdleDemo)->Args({20, 1})->Args({20, 0})->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
