#pragma once
// The seam between the program and the game: main() sets the engine up,
// then calls bootGame once with an empty tree, then runs the loop. The game's
// start-up (the global service nodes, the splash, --play, --autoplay, the
// input script) goes into bootGame.

#include "program/options.h"

#include <optional>

namespace engine {
class SceneTree;
} // namespace engine

namespace tumblepaw {

// Called once before the first frame. Returns the process exit code to stop
// at once with (e.g. after --dump-save), or nothing to run the main loop.
std::optional<int> bootGame(engine::SceneTree& tree, const Options& options);

} // namespace tumblepaw
