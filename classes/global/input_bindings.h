#pragma once
// InputBindings: the game's input actions and their default keys, in one
// table. The engine knows no action of its own; the game registers these
// at its boot (startGame), before the splash's first frame.

#include <span>

namespace engine {
class InputServer;
}

namespace tumblepaw {

struct InputBinding {
    const char* action;
    // The keys bound by default, by the engine's key names.
    const char* keys[3];
};

// The lanes under the fingers of both hands (A/F and D/J) and the arrows;
// "ui_home" is the developer's shortcut to the test level.
std::span<const InputBinding> defaultInputBindings();

// Adds every action of the table with its keys (adding again changes nothing).
void registerInputBindings(engine::InputServer& input);

} // namespace tumblepaw
