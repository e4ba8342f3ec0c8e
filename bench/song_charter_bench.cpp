// The charter on our own tracks, whose true charts are the shipped
// beatmaps. BM_ChartQuality charts each of the 16 world tracks (decoded
// once, before the timing) and reports, per track:
//   grid_ms    worst distance between a charted beat and the true beat
//              grid, both ways, over the whole track (goal: 5 ms at most);
//   hard_near  share of the charter's hard notes within 30 ms of a true
//              note of any difficulty (goal: 0.9 at least);
//   miss_*     the hard notes that miss, by where they fall in the true
//              bar: beat 1, beat 3, beats 2 and 4, the eighths between,
//              the sixteenths between those (and anything off the grid).
// BM_ChartSpeed charts a three-minute song (a shipped track played twice
// over and cut) on this thread alone and reports `of_song`, the charting
// thread's processor time as a fraction of the song's length (goal: 1/20 =
// 0.05 at most), and `of_song_wall` the same by the wall clock.

#include "classes/global/beatmap_parser.h"
#include "classes/my_music/chart_comparison.h"
#include "classes/my_music/song_charter.h"
#include "classes/my_music/song_decoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace {

using namespace tumblepaw;

std::string dataPath(std::string_view path) {
    return std::string(TUMBLEPAW_DATA_DIR) + "/" + std::string(path);
}

std::array<TandleBeatmap, 3> knownCharts(std::string_view track) {
    std::array<TandleBeatmap, 3> maps;
    for (int d = 0; d < 3; ++d) {
        std::ifstream in(dataPath(BeatmapParser::resourcePath(track, d)));
        std::stringstream text;
        text << in.rdbuf();
        maps[static_cast<std::size_t>(d)] =
            TandleBeatmap::fromText(text.str()).beatmap.value_or(TandleBeatmap{});
    }
    return maps;
}

void chartQuality(benchmark::State& state, std::string_view track) {
    const DecodeResult decoded = decodeSong(dataPath(track));
    if (!decoded.song) {
        state.SkipWithError(decoded.fault.c_str());
        return;
    }
    const auto known = knownCharts(track);
    ChartResult charted;
    for (auto _ : state) {
        charted = chartSong(*decoded.song, {}, nullptr);
    }
    if (!charted.chart) {
        state.SkipWithError(charted.fault.c_str());
        return;
    }
    const ChartComparison c = compareCharts(*charted.chart, known);
    if (const char* folder = std::getenv("CHART_DUMP_DIR")) {
        // For a look at the charts themselves (and the beatmap lint).
        std::string name(track);
        std::replace(name.begin(), name.end(), '/', '_');
        for (int d = 0; d < 3; ++d) {
            std::ofstream(std::string(folder) + "/" + name + BeatmapParser::DIFFICULTY_SUFFIXES[d].data() +
                          ".json")
                << charted.chart->beatmaps[static_cast<std::size_t>(d)].toJson().dump();
        }
    }
    state.counters["grid_ms"] = c.worstBeatError * 1000.0;
    state.counters["hard_near"] = c.hardNotesNearKnown;
    state.counters["hard_notes"] = static_cast<double>(c.hardNotes);
    // Where the hard notes that miss fall in the true bar.
    constexpr std::array<const char*, 5> PLACES = {"miss_beat1", "miss_beat3", "miss_beat24", "miss_8th",
                                                   "miss_16th"};
    for (std::size_t p = 0; p < PLACES.size(); ++p) {
        state.counters[PLACES[p]] = static_cast<double>(c.missesByPlace[p]);
    }
    state.counters["bpm"] = charted.chart->beatmaps[0].bpm;
    state.counters["true_bpm"] = known[0].bpm;
    state.counters["heard_bpm"] = charted.chart->heardBpm;
    // How far the heard first beat lies from the true grid before it is
    // put on a tick (the detector's own error, which the tick hides).
    const double trueBeat = 60.0 / known[0].bpm;
    const double phase = std::fmod(charted.chart->firstBeatSeconds, trueBeat);
    state.counters["heard_off_ms"] = std::min(phase, trueBeat - phase) * 1000.0;
    state.counters["first_beat_ms"] = charted.chart->firstBeatSeconds * 1000.0;
}

void chartSpeed(benchmark::State& state) {
    DecodeResult decoded = decodeSong(dataPath(BeatmapParser::VANILLA_PACK_PATHS[5]));
    if (!decoded.song) {
        state.SkipWithError(decoded.fault.c_str());
        return;
    }
    DecodedSong song = *decoded.song;
    const auto target = static_cast<std::size_t>(180.0 * song.sampleRate);
    while (song.mono.size() < target) {
        song.mono.insert(song.mono.end(), decoded.song->mono.begin(), decoded.song->mono.end());
    }
    song.mono.resize(target);
    // The time this thread spent on the processor: on a shared machine the
    // wall clock also counts the other programs' turns.
    auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        const double cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(chartSong(song, {}, nullptr));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += threadSeconds() - cpuStart;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["of_song"] = cpu / runs / 180.0;
    state.counters["of_song_wall"] = wall / runs / 180.0;
}

const bool registered = [] {
    for (auto packs : {BeatmapParser::VANILLA_PACK_PATHS, BeatmapParser::HELL_PACK_PATHS}) {
        for (std::string_view track : packs) {
            benchmark::RegisterBenchmark(("BM_ChartQuality/" + std::string(track)).c_str(), chartQuality,
                                         track)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RegisterBenchmark("BM_ChartSpeed", chartSpeed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    return true;
}();

} // namespace
