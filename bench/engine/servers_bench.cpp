// The servers' costs that land inside one frame: the MP3 length of a whole
// track (the splash reads every track at once), loading every packaged track,
// and a save write (every slider step writes the save file).

#include "engine/servers/encrypted_file.h"
#include "engine/servers/mp3_info.h"
#include "engine/servers/servers.h"
#include "engine/servers/sha256.h"
#include "engine/servers/storage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> packagedTracks() {
    std::vector<fs::path> tracks;
    std::error_code ec;
    fs::path beats = fs::path(TUMBLEPAW_DATA_DIR) / "beats";
    for (auto it = fs::recursive_directory_iterator(beats, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".mp3")
            tracks.push_back(it->path());
    return tracks;
}

void BM_Mp3LengthOfATrack(benchmark::State& state) {
    auto tracks = packagedTracks();
    if (tracks.empty()) {
        state.SkipWithError("no packaged tracks; build the content first");
        return;
    }
    std::string bytes = engine::readWholeFile(tracks.front()).value_or("");
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::parseMp3(bytes));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_Mp3LengthOfATrack)->Unit(benchmark::kMicrosecond);

// Reads and measures every packaged track, as the splash's loading does.
void BM_LoadEveryTrack(benchmark::State& state) {
    auto tracks = packagedTracks();
    if (tracks.empty()) {
        state.SkipWithError("no packaged tracks; build the content first");
        return;
    }
    for (auto _ : state) {
        double total = 0;
        for (const auto& path : tracks) {
            auto bytes = engine::readWholeFile(path);
            auto info = bytes ? engine::parseMp3(*bytes) : std::nullopt;
            total += info ? info->seconds() : 0;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["tracks"] = double(tracks.size());
}
BENCHMARK(BM_LoadEveryTrack)->Unit(benchmark::kMillisecond);

// One save: encrypt about 4 KB of JSON, write, fsync, rename.
void BM_EncryptedSaveWrite(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("tumblepaw_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::EncryptionKey key = engine::sha256("bench_key_for_timing_only");
    std::string text = "{";
    for (int i = 0; i < 104; ++i)
        text += "\"track_" + std::to_string(i) + "_accuracy_md\":0.875,";
    text += "\"vcs_timestamp\":1700000000}";
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::EncryptedFile::write(dir / "bench.save", text, key));
    fs::remove_all(dir);
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_EncryptedSaveWrite)->Unit(benchmark::kMicrosecond);

} // namespace
