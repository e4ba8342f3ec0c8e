#pragma once
// The main menu's scene, registered as "classes/main_menu/MainMenu": the two
// world backgrounds, the six screens with their controls bound to the
// menu's handlers, the input blocker, the screens tween and `BGMusic` (bus
// "MUS"). It carries the vanilla theme at creation and shows the main
// screen only.
//
// Layout is for the 1920 px tall viewport; every control is anchored to the
// middle of its screen, so wider or narrower windows keep it centred.

#include "classes/main_menu/main_menu.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* MAIN_MENU_SCENE = "classes/main_menu/MainMenu";

std::unique_ptr<MainMenu> buildMainMenuScene();

} // namespace tumblepaw
