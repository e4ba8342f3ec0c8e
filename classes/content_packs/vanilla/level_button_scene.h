#pragma once
// The vanilla pack's level button scene, registered as
// "classes/content_packs/vanilla/LevelButton": a cream card with a purple caption.

#include "classes/control_props/level_button.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* VANILLA_LEVEL_BUTTON_SCENE = "classes/content_packs/vanilla/LevelButton";

std::unique_ptr<LevelButton> buildVanillaLevelButtonScene();

} // namespace tumblepaw
