// How far from the moment of a press the level judges it: 10,000 presses at
// random moments round their platforms' crossings, under a jittered frame
// time (mostly about 1/60 s, with stalls of 50 to 500 ms), on the headless
// backend. Two figures side by side from the same run, in milliseconds:
//
//   judged_*   the moment the level judged the press at, minus the press's
//              own moment (the goal: at most 1 ms at the 99th percentile);
//   stepped_*  the end of the fixed step that saw the press, minus its
//              moment: the error of judging a press in the step that sees
//              it, as the level did before presses carried their time.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/content_packs/vanilla/long_platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/global/beatmap_parser.h"
#include "classes/level_controller/level_controller.h"
#include "classes/level_controller/level_controller_scene.h"
#include "classes/platform/platform_base.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

using namespace tumblepaw;

constexpr int PRESSES = 10000;

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

void BM_JudgedError(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::installHeadlessServers(engine::servers());
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    for (auto _ : state) {
        // One note every other tick at 120 BPM (4 a second), in turns in
        // each lane.
        std::vector<Note> notes;
        for (int i = 0; i < PRESSES; ++i) {
            notes.push_back({2 * i + 1, 16, i % 2});
        }
        std::vector<BeatmapParser::Beatmap> pack(1);
        pack[0].BPM = 120;
        pack[0].easy_map = notes;
        engine::SceneTree tree;
        tree.setMaxStepsPerFrame(std::nullopt);
        tree.root()->addChild(std::make_unique<pux::PUXVCSaves>());
        auto made = buildLevelControllerScene();
        made->beatmapCollection = &pack;
        made->contentName = "vanilla";
        made->levelPlatform = [] { return std::unique_ptr<engine::Node>(buildVanillaPlatformScene()); };
        made->levelLongPlatform = [] {
            return std::unique_ptr<engine::Node>(buildVanillaLongPlatformScene());
        };
        LevelController* level = tree.root()->addChild(std::move(made));
        level->setAudioClockSync(false);
        level->playing = true;

        std::mt19937 rng(7);
        std::uniform_real_distribution<double> unit(0, 1);
        const double fall = (level->hitLineY() - LevelController::SPAWN_Y) / level->noteSpeed;
        // Each note's press: within 60 ms of its crossing, so every one hits.
        std::vector<double> pressAt;
        for (const Note& n : notes) {
            pressAt.push_back(n.position * level->tickLength + fall + (unit(rng) - 0.5) * 0.12);
        }
        std::map<int, double> stepped; // tick -> the end of the step that saw it
        std::vector<double> judged, steppedErrors;
        size_t next = 0;
        while (judged.size() < notes.size() && tree.time() < pressAt.back() + 2) {
            const double frame = unit(rng) < 0.03 ? 0.05 + 0.45 * unit(rng) : (0.5 + unit(rng)) / 60;
            while (next < notes.size() && pressAt[next] <= tree.time() + frame) {
                const char* action = notes[next].noteline == 0 ? "player_left" : "player_right";
                engine::servers().input.actionPress(action, pressAt[next]);
                engine::servers().input.actionRelease(action, pressAt[next] + 0.02);
                ++next;
            }
            std::vector<engine::NodeRef<PlatformBase>> before(level->spawnedNotes.begin(),
                                                              level->spawnedNotes.end());
            tree.iterate(frame);
            for (const auto& ref : before) {
                const PlatformBase* p = ref.get();
                if (p == nullptr || !p->hitAt || stepped.count(p->tickNum) != 0) {
                    continue;
                }
                const double press = pressAt[static_cast<size_t>(p->tickNum / 2)];
                const double moment = static_cast<double>(p->hitAt->steps) / 60 + p->hitAt->within;
                judged.push_back((moment - press) * 1000);
                // The first step ending at or after the press saw it.
                const double seen = std::ceil(press * 60 - 1e-9) / 60;
                stepped[p->tickNum] = seen;
                steppedErrors.push_back((seen - press) * 1000);
            }
        }
        std::vector<double> absJudged;
        for (double e : judged) {
            absJudged.push_back(std::abs(e));
        }
        state.counters["presses_judged"] = static_cast<double>(judged.size());
        state.counters["judged_p50_ms"] = percentile(absJudged, 0.50);
        state.counters["judged_p99_ms"] = percentile(absJudged, 0.99);
        state.counters["judged_max_ms"] = percentile(absJudged, 1.0);
        state.counters["stepped_p50_ms"] = percentile(steppedErrors, 0.50);
        state.counters["stepped_p99_ms"] = percentile(steppedErrors, 0.99);
        state.counters["stepped_max_ms"] = percentile(steppedErrors, 1.0);
    }
}
BENCHMARK(BM_JudgedError)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
