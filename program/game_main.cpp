#include "program/game_main.h"

#include "engine/core/scene_tree.h"

namespace tumblepaw {

int bootGame(engine::SceneTree& tree, const Options& options) {
    // The game's boot is added here; until then the tree stays empty.
    (void)tree;
    (void)options;
    return -1;
}

} // namespace tumblepaw
