// The font manager's cost: the resident memory its 16 fonts add at start
// (each font file is mapped once and shared by every face and size, the CJK
// collection too, though it is packaged under two names), and the time of a
// push, which only searches the pool.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "engine/core/log.h"
#include "engine/gui/label.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <set>
#include <unistd.h>

namespace {

double residentMiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_FontManagerCreation(benchmark::State& state) {
    double added = 0;
    size_t fileBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::resetServers();
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::LogCapture quiet;
        double before = residentMiB();
        state.ResumeTiming();
        auto manager = std::make_unique<PUXFontManager>();
        benchmark::DoNotOptimize(manager.get());
        state.PauseTiming();
        added = residentMiB() - before;
        fileBytes = 0;
        std::set<const engine::FontFile*> files;
        for (const FMLocale& l : manager->locales) {
            if (files.insert(l.font->file()).second) {
                fileBytes += l.font->bytes().size();
            }
        }
        manager.reset();
        engine::resetServers();
        state.ResumeTiming();
    }
    state.counters["rss_added_MiB"] = added;
    // The distinct files held, each counted once.
    state.counters["font_files_MiB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FontManagerCreation)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PushFontToGroup(benchmark::State& state) {
    engine::resetServers();
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    engine::LogCapture quiet;
    engine::SceneTree tree;
    auto* manager = tree.root()->addChild(std::make_unique<PUXFontManager>());
    const char* tags[] = {"UI_SM", "UI_MD", "UI_LG", "UI_XL"};
    // About as many controls as the main menu has in the group.
    for (int i = 0; i < 60; ++i) {
        auto label = std::make_unique<engine::Label>("L");
        label->addToGroup("pux-font");
        label->addToGroup(tags[i % 4]);
        tree.root()->addChild(std::move(label));
    }
    const char* locales[] = {"en_US", "ja_JP"};
    int n = 0;
    for (auto _ : state) {
        engine::servers().translation.setLocale(locales[n++ % 2]);
        manager->pushFontToGroup("pux-font");
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_PushFontToGroup)->Unit(benchmark::kMicrosecond);

} // namespace
