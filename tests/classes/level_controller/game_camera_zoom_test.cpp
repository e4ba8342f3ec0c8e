// The level camera's zoom pulses: their depth and length at two tempos, a
// zoom below 1 that magnifies, and a pulse that comes while one runs.

#include "classes/level_controller/game_camera.h"
#include "classes/level_controller/level_controller.h"
#include "engine/core/tween.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

namespace tumblepaw {
namespace {

constexpr double FRAME = 1.0 / 64.0;

// A level that only holds the tick length the camera reads.
class TempoLevel : public LevelController {
public:
    void ready() override {}
    void process(double) override {}
    void physicsProcess(double) override {}
    void exitTree() override {}
};

class GameCameraZoom : public ::testing::Test {
protected:
    GameCameraZoom() {
        level = tree.root()->addChild(std::make_unique<TempoLevel>());
        camera = level->addChild(std::make_unique<GameCamera>());
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            tree.iterate(FRAME);
        }
    }

    engine::SceneTree tree;
    TempoLevel* level = nullptr;
    GameCamera* camera = nullptr;
};

TEST_F(GameCameraZoom, SitsAtTheScreenCentreAtRest) {
    EXPECT_EQ(camera->position, (engine::Vector2{540, 960}));
    EXPECT_EQ(camera->viewZoom(), (engine::Vector2{1, 1}));
}

TEST_F(GameCameraZoom, PulsesLastTwoTicksShortAndFourTicksLong) {
    struct Case {
        double bpm;
        bool longPlatform;
        double from;
        double seconds;
    };
    const Case cases[] = {
        {120, false, 0.97, 0.25},
        {120, true, 0.95, 0.5},
        {60, false, 0.97, 0.5},
        {60, true, 0.95, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bpm) + (c.longPlatform ? " long" : " short"));
        level->tickLength = 60.0 / (c.bpm * 4);
        c.longPlatform ? camera->longZoom() : camera->shortZoom();
        const int total = static_cast<int>(c.seconds / FRAME);
        frames(1);
        const double expected = c.from + (1 - c.from) * FRAME / c.seconds;
        EXPECT_NEAR(camera->viewZoom().x, expected, 1e-6);
        EXPECT_NEAR(camera->viewZoom().y, expected, 1e-6);
        frames(total - 2);
        EXPECT_LT(camera->viewZoom().x, 1.0f);
        EXPECT_EQ(camera->tween()->pendingCount(), 2u);
        frames(1);
        EXPECT_EQ(camera->viewZoom(), (engine::Vector2{1, 1}));
        EXPECT_EQ(camera->tween()->pendingCount(), 0u);
    }
}

TEST_F(GameCameraZoom, AZoomBelowOneMagnifies) {
    level->tickLength = 0.125;
    camera->longZoom();
    frames(1);
    const engine::Transform2D view = camera->viewTransform({1080, 1920});
    // A point near the top-left corner is drawn farther out than at rest.
    const engine::Vector2 drawn = view.xform({40, 60});
    EXPECT_LT(drawn.x, 40);
    EXPECT_LT(drawn.y, 60);
    // Tweens and animations read the zoom the same way they write it.
    EXPECT_TRUE(camera->setProperty("zoom:x", 0.5));
    EXPECT_FLOAT_EQ(camera->zoom.x, 2.0f);
    EXPECT_EQ(std::get<double>(*camera->getProperty("zoom:x")), 0.5);
}

TEST_F(GameCameraZoom, APulseDuringAnotherStartsFromTheCloserViewAndRunsItsOwnLength) {
    level->tickLength = 0.125;
    camera->longZoom();
    frames(8); // a tick into the long pulse: 0.95 + 0.05 / 4
    const float during = camera->viewZoom().x;
    ASSERT_NEAR(during, 0.9625, 1e-6);
    camera->shortZoom();
    frames(1);
    EXPECT_NEAR(camera->viewZoom().x, during + (1 - during) * FRAME / 0.25, 1e-6);
    frames(14);
    EXPECT_LT(camera->viewZoom().x, 1.0f);
    frames(1);
    EXPECT_EQ(camera->viewZoom(), (engine::Vector2{1, 1}));

    // Later in a long pulse the short one's own depth is the closer view.
    camera->longZoom();
    frames(24); // 0.95 + 0.05 * 3 / 4 = 0.9875
    camera->shortZoom();
    frames(1);
    EXPECT_NEAR(camera->viewZoom().x, 0.97 + 0.03 * FRAME / 0.25, 1e-6);
}

} // namespace
} // namespace tumblepaw
