// The game's actions and keys come from its own table, registered at boot.

#include "classes/global/input_bindings.h"
#include "classes/initializer/game_start.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tumblepaw {
namespace {

TEST(InputBindings, TheBootRegistersTheLanesAndTheHomeKey) {
    engine::resetServers();
    engine::InputServer& input = engine::servers().input;
    EXPECT_FALSE(input.hasAction("player_left")) << "the engine binds nothing itself";
    engine::SceneTree tree;
    startGame(tree, GameStart{});
    EXPECT_EQ(input.actionKeys("player_left"), (std::vector<std::string>{"A", "F", "Left"}));
    EXPECT_EQ(input.actionKeys("player_right"), (std::vector<std::string>{"D", "J", "Right"}));
    EXPECT_EQ(input.actionKeys("ui_home"), (std::vector<std::string>{"Home"}));
    // Each table row is registered as written, and a second boot adds nothing.
    registerInputBindings(input);
    for (const InputBinding& b : defaultInputBindings()) {
        EXPECT_EQ(input.actionKeys(b.action).size(), b.action == std::string("ui_home") ? 1u : 3u);
    }
    EXPECT_TRUE(input.keyDown("J"));
    input.beginPhysicsStep();
    EXPECT_TRUE(input.isActionJustPressed("player_right"));
    engine::resetServers();
}

} // namespace
} // namespace tumblepaw
