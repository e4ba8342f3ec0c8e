// The cost of one frame of a large tree: 5,000 nodes in the shape of a busy
// level (platforms with a few drawn parts each), a tween running on every
// platform, drawn through the null driver so the draw walk is counted.

#include "engine/backend/headless/null_render_driver.h"
#include "engine/core/tween.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

class Part : public Node2D {
public:
    explicit Part(std::string name) : Node2D(std::move(name)) {}
    void draw(Canvas& canvas) override {
        canvas.drawRect(Rect2(-10, -10, 20, 20), drawModulate(), drawTransform());
    }
};

// Each platform: a Node2D, a Tween and three drawn parts = 5 nodes.
void buildLevel(SceneTree& tree, int nodes) {
    Node* level = tree.root()->addChild(std::make_unique<Node2D>("Level"));
    int platforms = nodes / 5;
    for (int i = 0; i < platforms; ++i) {
        auto* platform = level->addChild(std::make_unique<Node2D>("Platform"));
        platform->position = {static_cast<float>(i % 2 * 500), static_cast<float>(i % 40 * 50)};
        for (const char* part : {"Body", "Light", "Shadow"}) {
            platform->addChild(std::make_unique<Part>(part));
        }
        auto* tween = platform->addChild(std::make_unique<Tween>());
        // Long enough that no tween ends while the benchmark runs.
        tween->interpolateProperty(platform, "position:y", 0.0, 2000.0, 1e6, Trans::SINE, Ease::IN_OUT);
        tween->interpolateProperty(platform->getChild(1), "modulate:a", 1.0, 0.0, 1e6);
        tween->start();
    }
}

void BM_FrameOfLargeTree(benchmark::State& state) {
    resetServers();
    SceneTree tree;
    NullRenderDriver driver;
    if (state.range(1) != 0) {
        tree.setRenderDriver(&driver);
    }
    buildLevel(tree, static_cast<int>(state.range(0)));
    tree.iterate(1.0 / 60); // the first frame builds the cached order
    for (auto _ : state) {
        tree.iterate(1.0 / 60);
    }
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.counters["draws"] = static_cast<double>(driver.stats().commands);
}

} // namespace

// Arguments: node count, draw (1) or not (0).
BENCHMARK(BM_FrameOfLargeTree)->Args({5000, 1})->Args({5000, 0})->Unit(benchmark::kMicrosecond);
