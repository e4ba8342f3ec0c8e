// The splash loads every track and beatmap inside one update, so the whole
// of startLoading must fit in one frame (16.7 ms at 60 frames a second).
// BM_StartLoading is that call on the packaged content; BM_ReadFilesOnly
// reads the same 17 tracks and 51 resources into memory and does nothing
// else, what a loading that copied every byte would pay at least.
//
// Each runs warm (the files in the page cache, as on every launch but the
// first after a reboot) and cold: before each run the files are dropped from
// the page cache, so what the loading touches comes from the disk again, as
// on a first launch. (The kernel only drops pages no process has mapped, so
// run the cold figures on a quiet machine; fincore shows what is cached.)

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

// Drops the files' pages from the page cache (clean pages of files nobody
// maps; ours are read-only).
void dropFromPageCache(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        int fd = ::open(engine::servers().storage.dataPath(file).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

// Reads every file once, so a warm run does not start with a cold one.
void loadIntoPageCache(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        benchmark::DoNotOptimize(engine::servers().storage.readDataFile(file));
    }
}

enum Cache { Warm = 0, Cold = 1 };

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
    const std::vector<std::string> files = allFiles();
    const bool cold = state.range(0) == Cold;
    if (!cold) {
        loadIntoPageCache(files);
    }
    engine::LogCapture quiet;
    size_t notes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh library each time: the streams of the last one are gone,
        // so every file is opened and mapped again.
        auto parser = std::make_unique<BeatmapParser>();
        if (cold) {
            dropFromPageCache(files);
        }
        state.ResumeTiming();
        parser->startLoading();
        state.PauseTiming();
        notes = 0;
        for (const auto* pack :
             {&parser->vanilla_beatmaps, &parser->hell_beatmaps, &parser->tutorial_beatmaps}) {
            for (const auto& b : *pack) {
                notes += b.easy_map.size() + b.medium_map.size() + b.hard_map.size();
            }
        }
        benchmark::DoNotOptimize(notes);
        // The library lives for the whole run: its teardown is no part of
        // the splash's frame.
        parser.reset();
        quiet.clear();
        state.ResumeTiming();
    }
    state.counters["notes"] = static_cast<double>(notes);
}
// Wall-clock time: a cold run waits for the disk, and a frame is wall-clock time.
BENCHMARK(BM_StartLoading)
    ->ArgName("cold")
    ->Arg(Warm)
    ->Arg(Cold)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReadFilesOnly(benchmark::State& state) {
    setUpServers();
    const std::vector<std::string> files = allFiles();
    const bool cold = state.range(0) == Cold;
    if (!cold) {
        loadIntoPageCache(files);
    }
    size_t bytes = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            dropFromPageCache(files);
            state.ResumeTiming();
        }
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
BENCHMARK(BM_ReadFilesOnly)
    ->ArgName("cold")
    ->Arg(Warm)
    ->Arg(Cold)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What touching every page of the mapped files costs, as a walk over every
// MP3 frame header to measure a track's length would (the loading reads the
// length from the LAME tag instead, and touches only the ends of each file).
void BM_MapFilesOnly(benchmark::State& state) {
    setUpServers();
    const std::vector<std::string> files = allFiles();
    loadIntoPageCache(files);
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
