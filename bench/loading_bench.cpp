// The splash loads every track and beatmap inside one update, so the whole
// of startLoading must fit in one frame (16.7 ms at 60 frames a second).
// BM_StartLoading is that call on the packaged content; BM_ReadFilesOnly
// reads the same 17 tracks and 51 resources into memory and does nothing
// else, the floor any loading has to pay.

#include "classes/global/beatmap_parser.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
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
        // Held together, as the library holds its tracks, so both pay for
        // fresh memory alike.
        std::vector<std::optional<std::string>> held;
        held.reserve(files.size());
        bytes = 0;
        for (const std::string& file : files) {
            held.push_back(engine::servers().storage.readDataFile(file));
            bytes += held.back() ? held.back()->size() : 0;
        }
        benchmark::DoNotOptimize(held);
        state.PauseTiming();
        held.clear();
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadFilesOnly)->Unit(benchmark::kMillisecond);

// What the reading would cost if the tracks were mapped from the files
// instead of copied into fresh memory: each file mapped and every page of
// it read once, as the walk over an MP3's frame headers that measures its
// length does.
void BM_MapFilesOnly(benchmark::State& state) {
    setUpServers();
    const std::vector<std::string> files = allFiles();
    for (auto _ : state) {
        std::vector<std::pair<void*, size_t>> maps;
        for (const std::string& file : files) {
            int fd = ::open(engine::servers().storage.dataPath(file).c_str(), O_RDONLY);
            if (fd < 0) {
                continue;
            }
            struct stat st {};
            ::fstat(fd, &st);
            size_t size = static_cast<size_t>(st.st_size);
            void* at = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
            ::close(fd);
            if (at != MAP_FAILED) {
                unsigned sum = 0;
                for (size_t page = 0; page < size; page += 4096) {
                    sum += static_cast<const volatile unsigned char*>(at)[page];
                }
                benchmark::DoNotOptimize(sum);
                maps.emplace_back(at, size);
            }
        }
        state.PauseTiming();
        for (auto [at, size] : maps) {
            ::munmap(at, size);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapFilesOnly)->Unit(benchmark::kMillisecond);

} // namespace
