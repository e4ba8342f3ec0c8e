// The splash loads every track and beatmap inside one update, so the whole
// of startLoading must fit in one frame (16.7 ms at 60 frames a second).
// BM_StartLoading is that call on the packaged content; BM_ReadFilesOnly
// reads the same 17 tracks and 51 resources and does nothing else, the
// floor any loading has to pay.

#include "classes/global/beatmap_parser.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using tumblepaw::BeatmapParser;

std::vector<std::string> allFiles() {
    std::vector<std::string> files;
    auto add = [&files](auto paths) {
        for (std::string_view track : paths) {
            files.emplace_back(track);
            for (int d = 0; d < 3; ++d) {
                files.push_back(BeatmapParser::resourcePath(track, d));
            }
        }
    };
    add(BeatmapParser::VANILLA_PACK_PATHS);
    add(BeatmapParser::HELL_PACK_PATHS);
    add(BeatmapParser::TUTORIAL_PACK_PATHS);
    return files;
}

void setUpServers() {
    engine::resetServers();
    engine::installHeadlessServers(engine::servers());
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
}

void BM_StartLoading(benchmark::State& state) {
    setUpServers();
    if (!engine::servers().storage.dataFileExists(BeatmapParser::VANILLA_PACK_PATHS[0])) {
        state.SkipWithError("no packaged content");
        return;
    }
    engine::LogCapture quiet;
    size_t notes = 0;
    for (auto _ : state) {
        // A fresh library each time: the streams of the last one are gone,
        // so every file is read again.
        BeatmapParser parser;
        parser.startLoading();
        notes = 0;
        for (const auto* pack :
             {&parser.vanilla_beatmaps, &parser.hell_beatmaps, &parser.tutorial_beatmaps}) {
            for (const auto& b : *pack) {
                notes += b.easy_map.size() + b.medium_map.size() + b.hard_map.size();
            }
        }
        benchmark::DoNotOptimize(notes);
        quiet.clear();
    }
    state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_StartLoading)->Unit(benchmark::kMillisecond);

void BM_ReadFilesOnly(benchmark::State& state) {
    setUpServers();
    const std::vector<std::string> files = allFiles();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& file : files) {
            auto data = engine::servers().storage.readDataFile(file);
            bytes += data ? data->size() : 0;
            benchmark::DoNotOptimize(data);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadFilesOnly)->Unit(benchmark::kMillisecond);

} // namespace
