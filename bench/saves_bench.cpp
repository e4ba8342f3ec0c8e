// The cost of the save: every slider step writes the whole file, so one save
// now (the store's stamped text, encrypted, written atomically and synced)
// must stay far below a frame; the start-up's load reads it once.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "engine/core/log.h"
#include "engine/servers/encrypted_file.h"
#include "engine/servers/sha256.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// The game's shape: 8 settings, 6 records for each of 16 tracks.
void fillLikeTheGame(pux::PUXVCSaves& store) {
    store.registerEntry("locale", "en_US");
    store.registerEntry("bgm_volume", 1);
    store.registerEntry("sfx_volume", 1);
    store.registerEntry("scrollspeed", 0.4);
    store.registerEntry("age_consent_asked", false);
    store.registerEntry("user_age", 16);
    store.registerEntry("data_consent", false);
    store.registerEntry("passed_tutorial", false);
    for (int track = 0; track < 16; ++track) {
        for (const char* suffix :
             {"_rating_ez", "_rating_md", "_rating_hd", "_accuracy_ez", "_accuracy_md", "_accuracy_hd"}) {
            // The keys run from track0_rating_ez to track15_accuracy_hd: 16 tracks times 6
            // suffixes give 96 records beside the 8 settings. BM_ResolveAndLoad spells one of
            // these keys out by hand, so a changed pattern must be changed there too.
            store.registerEntry("track" + std::to_string(track) + suffix, 0, pux::HIGHEST);
        }
    }
    engine::LogCapture quiet;
    store.loadGameData("");
}

void BM_SaveNow(benchmark::State& state) {
    pux::PUXVCSaves store;
    fillLikeTheGame(store);
    // The process id in the name keeps two benchmark runs at the same time from writing to one
    // file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tumblepaw_bench_" + std::to_string(::getpid()) + ".save");
    // Derived once before the loop, so the hashing is not part of the measured time.
    const engine::EncryptionKey key = engine::sha256("bench_words_for_saving");
    double volume = 0;
    for (auto _ : state) {
        // Goes up by 0.01 a pass and returns to 0 once it has reached or just passed 1, so each
        // pass stores a value different from the last.
        volume = volume >= 1 ? 0 : volume + 0.01;
        store.setKeyValue("bgm_volume", volume);
        benchmark::DoNotOptimize(engine::EncryptedFile::write(path, store.formJsonSave(), key));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveNow)->Unit(benchmark::kMicrosecond);

void BM_FormJsonSave(benchmark::State& state) {
    pux::PUXVCSaves store;
    fillLikeTheGame(store);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.formJsonSave());
    }
}
BENCHMARK(BM_FormJsonSave)->Unit(benchmark::kMicrosecond);

void BM_LoadGameData(benchmark::State& state) {
    pux::PUXVCSaves store;
    fillLikeTheGame(store);
    // Formed before the loop, so that only the load is timed.
    const std::string text = store.formJsonSave();
    for (auto _ : state) {
        store.loadGameData(text);
    }
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMicrosecond);

void BM_ResolveAndLoad(benchmark::State& state) {
    pux::PUXVCSaves store;
    fillLikeTheGame(store);
    const std::string one = store.formJsonSave();
    // Makes the two texts differ in at least this record, so the resolve does not compare a save
    // with itself.
    store.setKeyValue("track3_rating_hd", 3);
    const std::string two = store.formJsonSave();
    engine::LogCapture quiet;
    for (auto _ : state) {
        store.resolveAndLoad(one, two);
        // Empties the capture on each pass; otherwise its lines could pile up over the iterations.
        quiet.clear();
    }
}
BENCHMARK(BM_ResolveAndLoad)->Unit(benchmark::kMicrosecond);

} // namespace
