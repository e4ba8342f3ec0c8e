#pragma once
// The seam between the program and the game: main() sets the engine up,
// then calls bootGame once with an empty tree, then runs the loop. The game's
// start-up (the global service nodes, the splash, --play, --autoplay, the
// input script) goes into bootGame.

#include "program/options.h"

namespace engine {
class SceneTree;
class HeadlessPlatform;
} // namespace engine

namespace tumblepaw {

// Called once before the first frame. Returns the process exit code to stop
// at once with (e.g. after --dump-save), or -1 to run the main loop.
int bootGame(engine::SceneTree& tree, const Options& options);

// The headless platform when the run is headless (scripted input goes
// there); nullptr with a window.
engine::HeadlessPlatform* headlessPlatform();

} // namespace tumblepaw
