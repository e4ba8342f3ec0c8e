// The cost of a level: one simulated second (60 frames, each with its fixed
// step) of the densest hard map, played by autoplay on the headless
// backend, in real seconds, drawn by the null renderer as the headless
// program is (argument 1) and not drawn at all (0). The multiple of real
// time is 1 s over that.
//
// The densest map is the hard one with the most notes in any one second of
// its track; the run plays it from the start, and the level is built anew
// (outside the timing) whenever it has ended.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/content_packs/hell/long_platform_scene.h"
#include "classes/content_packs/hell/platform_scene.h"
#include "classes/content_packs/vanilla/long_platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/global/beatmap_parser.h"
#include "classes/level_controller/autoplay.h"
#include "classes/level_controller/level_controller.h"
#include "classes/level_controller/level_controller_scene.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/backend/headless/null_render_driver.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace tumblepaw;

struct Densest {
    const std::vector<BeatmapParser::Beatmap>* pack = nullptr;
    bool hell = false;
    int track = -1;
    int notesInASecond = 0;
};

Densest findDensest(const BeatmapParser& parser) {
    Densest best;
    for (bool hell : {false, true}) {
        const auto& pack = hell ? parser.hell_beatmaps : parser.vanilla_beatmaps;
        for (int t = 0; t < static_cast<int>(pack.size()); ++t) {
            std::map<int, int> perSecond;
            double tick = pack[t].BPM > 0 ? 60.0 / (pack[t].BPM * 4.0) : 0.125;
            for (const Note& n : pack[t].hard_map) {
                ++perSecond[static_cast<int>(n.position * tick)];
            }
            for (auto [second, count] : perSecond) {
                if (count > best.notesInASecond) {
                    best = {&pack, hell, t, count};
                }
            }
        }
    }
    return best;
}

class Run {
public:
    Run(const Densest& d, bool draw) {
        if (draw) {
            tree_.setRenderDriver(&driver_);
        }
        tree_.root()->addChild(std::make_unique<pux::PUXVCSaves>());
        auto made = buildLevelControllerScene();
        made->scrollSpeed = 0.4;
        made->beatmapCollection = d.pack;
        made->beatmapNumber = d.track;
        made->beatmapDifficulty = 2;
        made->contentName = d.hell ? "hell" : "vanilla";
        if (d.hell) {
            made->levelPlatform = [] { return std::unique_ptr<engine::Node>(buildHellPlatformScene()); };
            made->levelLongPlatform = [] {
                return std::unique_ptr<engine::Node>(buildHellLongPlatformScene());
            };
        } else {
            made->levelPlatform = [] { return std::unique_ptr<engine::Node>(buildVanillaPlatformScene()); };
            made->levelLongPlatform = [] {
                return std::unique_ptr<engine::Node>(buildVanillaLongPlatformScene());
            };
        }
        auto* player = tree_.root()->addChild(std::make_unique<Autoplay>());
        level_ = tree_.root()->addChild(std::move(made));
        player->target = level_;
        level_->playing = true;
    }
    void second() {
        for (int i = 0; i < 60; ++i) {
            tree_.iterate(1.0 / 60);
        }
    }
    bool over() const { return level_->paused || (!level_->playing && level_->spawnedNotes.empty()); }
    int judged() const { return level_->expiredNotes; }

private:
    engine::NullRenderDriver driver_;
    engine::SceneTree tree_;
    LevelController* level_ = nullptr;
};

void BM_AutoplayOneSecondOfTheDensestHardMap(benchmark::State& state) {
    engine::resetServers();
    engine::installHeadlessServers(engine::servers());
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    engine::LogCapture quiet;
    engine::SceneTree library;
    auto* parser = library.root()->addChild(std::make_unique<BeatmapParser>());
    parser->startLoading();
    Densest densest = findDensest(*parser);
    if (densest.track < 0) {
        state.SkipWithError("no packaged content");
        return;
    }
    const bool draw = state.range(0) != 0;
    auto run = std::make_unique<Run>(densest, draw);
    long judged = 0;
    for (auto _ : state) {
        run->second();
        if (run->over()) {
            state.PauseTiming();
            judged += run->judged();
            run = std::make_unique<Run>(densest, draw);
            quiet.clear();
            state.ResumeTiming();
        }
    }
    state.SetLabel(std::string(densest.hell ? "hell" : "vanilla") + " track " +
                   std::to_string(densest.track) + " hard, " + std::to_string(densest.notesInASecond) +
                   " notes in its densest second");
    state.counters["x_real_time"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AutoplayOneSecondOfTheDensestHardMap)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
