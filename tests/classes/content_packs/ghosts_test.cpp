// The ghosts a track event brings: unseen until the event fades them in,
// centred on the screen, and floating.

#include "classes/content_packs/vanilla/ghosts_scene.h"
#include "classes/global/scene_table.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

namespace tumblepaw {
namespace {

TEST(Ghosts, ArriveUnseenCentredOnTheScreenAndFloat) {
    engine::SceneTree tree;
    tree.setViewportSize({1080, 1920});
    std::unique_ptr<engine::Node> made =
        SceneTable::global().find("classes/content_packs/vanilla/ghosts").instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Ghosts");
    auto* ghosts = dynamic_cast<Ghosts*>(tree.root()->addChildNode(std::move(made)));
    ASSERT_NE(ghosts, nullptr);
    EXPECT_FLOAT_EQ(ghosts->modulate.a, 0);
    EXPECT_FLOAT_EQ(ghosts->position.x, (1080 - 948) / 2.0f);

    auto* ghost = ghosts->getNode<engine::Node2D>("Ghost1");
    const engine::Vector2 start = ghost->position;
    float farthest = 0;
    for (int i = 0; i < 128; ++i) {
        tree.iterate(1.0 / 64);
        farthest = std::max(farthest, (ghost->position - start).length());
    }
    EXPECT_GT(farthest, 10);
}

} // namespace
} // namespace tumblepaw
