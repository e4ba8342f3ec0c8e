/*
 * Keeps the default keys in one constant table, which callers can view or have registered action
 * by action with an input server.
 */
#include "classes/global/input_bindings.h"

#include "engine/servers/input_server.h"

namespace tumblepaw {

namespace {

constexpr InputBinding BINDINGS[] = {
    {"player_left", {"A", "F", "Left"}},
    {"player_right", {"D", "J", "Right"}},
    {"ui_home", {"Home", nullptr, nullptr}},
};

} // namespace

std::span<const InputBinding> defaultInputBindings() {
    return BINDINGS;
}

void registerInputBindings(engine::InputServer& input) {
    for (const InputBinding& binding : BINDINGS) {
        input.addAction(binding.action);
        for (const char* key : binding.keys) {
            // Shorter rows are padded with nullptr, so "ui_home" binds one key and skips two
            // slots.
            if (key != nullptr) {
                input.bindKey(binding.action, key);
            }
        }
    }
}

} // namespace tumblepaw
