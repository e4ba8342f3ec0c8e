// What opening "My music" costs the frame it opens in, with a library of 200
// songs (1 MiB each, every one with its chart kept beside it, as after the
// first start): the main thread lists the folder and makes the rows, the
// files are checked (fingerprint and kept chart) on the survey's thread.
// Side by side, the same checks done on the calling thread, which is what
// the frame would wait for if they ran there. Run with the release build:
//   build/release/bench/bench_my_music_list
// and compare BM_CheckEverySongHere with BM_ListOpens (first opening) and
// BM_ListOpensAgain (the list opened once more, every song known).

#include "classes/global/beatmap_parser.h"
#include "classes/my_music/chart_cache.h"
#include "classes/my_music/music_folder.h"
#include "classes/my_music/my_music.h"
#include "classes/my_music/song_survey.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace tumblepaw;

constexpr int SONGS = 200;
constexpr size_t SONG_BYTES = 1 << 20;

// A chart the size of a three-minute song's: 360 beats, notes on every
// beat (easy), eighth (medium) and sixteenth (hard).
SongChartOutcome threeMinuteChart() {
    SongChartOutcome outcome;
    SongChart chart;
    chart.secondsLength = 180;
    int step = 16;
    for (TandleBeatmap& beatmap : chart.beatmaps) {
        beatmap.bpm = 120;
        beatmap.notelines = 2;
        beatmap.measures = 90;
        beatmap.artist = "Bench Band";
        beatmap.track_name = "Bench Song";
        beatmap.map = engine::Variant::array({engine::Variant::array(), engine::Variant::array()});
        for (int tick = 0, n = 0; tick < 90 * 64; tick += step, ++n) {
            beatmap.map[n % 2].push_back(engine::Variant::array({tick, 4}));
        }
        step /= 2;
    }
    outcome.chart = std::move(chart);
    return outcome;
}

// The library, made once per run of the program.
const fs::path& library() {
    static const fs::path folder = [] {
        const fs::path made =
            fs::temp_directory_path() / ("tumblepaw_bench_music_" + std::to_string(::getpid()));
        fs::remove_all(made);
        fs::create_directories(made);
        std::mt19937 random(7);
        std::string bytes(SONG_BYTES, '\0');
        const SongChartOutcome chart = threeMinuteChart();
        for (int i = 0; i < SONGS; ++i) {
            for (char& c : bytes) {
                c = static_cast<char>(random());
            }
            const fs::path song = made / ("song " + std::to_string(1000 + i) + ".mp3");
            std::ofstream(song, std::ios::binary) << bytes;
            ChartCache::write(song, *SongFingerprint::of(song), chart);
        }
        std::atexit([] {
            fs::remove_all(fs::temp_directory_path() /
                           ("tumblepaw_bench_music_" + std::to_string(::getpid())));
        });
        return made;
    }();
    return folder;
}

struct Game {
    Game() {
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        tree = std::make_unique<engine::SceneTree>();
        tree->root()->addChild(std::make_unique<BeatmapParser>());
        // Every song has its chart kept: the charter is never asked.
        auto made = std::make_unique<MyMusic>([](const std::string&, const std::function<void(float)>&,
                                                 const std::atomic<bool>*) { return SongChartOutcome{}; });
        made->setFolder(library());
        music = tree->root()->addChild(std::move(made));
    }
    ~Game() {
        tree.reset();
        engine::resetServers();
    }
    std::unique_ptr<engine::SceneTree> tree;
    MyMusic* music = nullptr;
};

void BM_ListOpens(benchmark::State& state) {
    library();
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        state.ResumeTiming();
        game->music->scan();
        state.PauseTiming();
        game->music->finishChecking();
        if (game->music->songs().size() != SONGS || game->music->songs()[0].state != MyMusic::State::READY) {
            state.SkipWithError("the library did not read back");
        }
        game.reset();
        state.ResumeTiming();
    }
}
// Each opening is followed by its (untimed) checks: a fixed count keeps the run short.
BENCHMARK(BM_ListOpens)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ListOpensAgain(benchmark::State& state) {
    library();
    Game game;
    game.music->scan();
    game.music->finishChecking();
    for (auto _ : state) {
        game.music->scan();
        state.PauseTiming();
        game.music->finishChecking();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListOpensAgain)->Unit(benchmark::kMillisecond)->Iterations(30);

// The first frame after the checks are done: it takes the first of the
// findings, each a row made on the survey's thread from its kept chart.
void BM_FrameTakingFindings(benchmark::State& state) {
    library();
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        game->music->scan();
        // Long enough for the survey's thread to finish its 200 checks.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        state.ResumeTiming();
        game->tree->iterate(1.0 / 60);
        state.PauseTiming();
        if (game->music->songs()[0].state != MyMusic::State::READY) {
            state.SkipWithError("the first song was not taken");
        }
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameTakingFindings)->Unit(benchmark::kMillisecond)->Iterations(5);

// The checks of every song on this thread: what the list's frame waited
// for when they ran on the main thread.
void BM_CheckEverySongHere(benchmark::State& state) {
    std::vector<SongSurvey::Ask> asks;
    const std::vector<fs::path> listed = MusicFolder::list(library());
    for (const fs::path& song : listed) {
        asks.push_back({asks.size(), song, std::nullopt});
    }
    for (auto _ : state) {
        SongSurvey here(asks, listed, SongSurvey::Where::CALLING_THREAD);
        benchmark::DoNotOptimize(here.take());
    }
}
BENCHMARK(BM_CheckEverySongHere)->Unit(benchmark::kMillisecond);

} // namespace
