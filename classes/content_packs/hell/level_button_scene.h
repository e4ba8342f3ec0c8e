#pragma once
// The hell pack's level button scene, registered as
// "classes/content_packs/hell/LevelButton": a basalt card with a pale ember caption.

#include "classes/control_props/level_button.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* HELL_LEVEL_BUTTON_SCENE = "classes/content_packs/hell/LevelButton";

std::unique_ptr<LevelButton> buildHellLevelButtonScene();

} // namespace tumblepaw
