// A synthetic frame at 1080x1920 on SDL's offscreen video driver: 300
// sprites, 20 labels and the screen adjustment pass, drawn by the OpenGL
// renderer (on this machine Mesa's llvmpipe, so the GPU work is CPU time
// too). Each iteration runs the colour pass as a screenshot would and waits
// for the frame to be finished. The budget of a frame at 60 per second is
// 16.7 ms.

#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/gui/label.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/screen_adjustment.h"
#include "engine/scene/sprite.h"
#include "engine/servers/font.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace engine;

const char* const SPRITES[] = {"sprites/cat/head.png", "sprites/cat/body.png",
                               "sprites/particles/hit_vanilla.png", "sprites/gui/in_game/star.png",
                               "sprites/gui/in_game/jump_button.png"};

// Written out rather than as "S" + std::to_string(i), on which GCC 12's
// -Wrestrict warns wrongly once inlined.
std::string numbered(const char* prefix, int i) {
    std::string s = prefix;
    s.append(std::to_string(i));
    return s;
}

void buildScene(SceneTree& tree, int sprites, int labels, bool graded) {
    servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    auto font = std::make_shared<Font>();
    font->data = FontData::load(servers().storage.dataFileExists("fonts/RifficBold.ttf")
                                    ? "fonts/RifficBold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    font->size = 48;
    font->outlineSize = 4;
    auto adjustment = std::make_unique<ScreenAdjustment>("ScreenAdjustment");
    if (graded) {
        adjustment->saturation = 0.7;
        adjustment->setColorGrade(Color(0.55f, 0.5f, 0.45f));
    }
    tree.root()->addChild(std::move(adjustment));
    for (int i = 0; i < sprites; ++i) {
        auto s = std::make_unique<Sprite>(numbered("S", i), SPRITES[i % std::size(SPRITES)]);
        s->position = {float((i * 97) % 1080), float((i * 181) % 1920)};
        s->rotation = float(i) * 0.1f;
        s->scale = {i % 2 ? -0.6f : 0.6f, 0.6f};
        s->modulate = Color(1, 1 - float(i % 5) * 0.1f, 1, 0.9f);
        tree.root()->addChild(std::move(s));
    }
    for (int i = 0; i < labels; ++i) {
        auto l = std::make_unique<Label>(numbered("L", i), numbered("Score ", i * 1234).append(" perfect!"));
        l->addFontOverride("font", font);
        l->setPosition({40, 60 + float(i) * 90});
        l->setSize({1000, 80});
        tree.root()->addChild(std::move(l));
    }
}

void BM_RenderFrame(benchmark::State& state) {
    std::string error;
    auto driver = OffscreenRenderDriver::create(error);
    if (!driver) {
        state.SkipWithError(error.c_str());
        return;
    }
    SceneTree tree;
    tree.setViewportSize({1080, 1920});
    tree.setRenderDriver(driver.get());
    buildScene(tree, int(state.range(0)), int(state.range(1)), state.range(2) != 0);
    tree.iterate(1.0 / 60); // uploads and glyphs happen once, here
    driver->gl().resolve();
    driver->gl().finish();
    for (auto _ : state) {
        tree.iterate(1.0 / 60);
        driver->gl().resolve(); // the colour pass, as a screenshot or the window runs it
        driver->gl().finish();
    }
    const auto& stats = driver->gl().stats();
    state.counters["draw_calls"] = double(stats.drawCalls);
    state.counters["quads"] = double(driver->gl().stats().quads);
}
// Third argument: the adjustment grades the picture (1) or is neutral (0).
BENCHMARK(BM_RenderFrame)
    ->Args({300, 20, 1})
    ->Args({300, 20, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
