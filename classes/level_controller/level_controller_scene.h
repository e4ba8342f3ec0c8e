#pragma once
// The level scene (CLS_LEVEL_CONTROLLER, "classes/level_controller/
// LevelController"): the LevelController node with every child the level's
// code and screens use, laid out for the portrait screen. The set-up moves
// what depends on the pack or the viewport when the level is created.

#include "classes/level_controller/level_controller.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* LEVEL_CONTROLLER_SCENE = "classes/level_controller/LevelController";

// Builds the scene under `root` when one is given (the tutorial's
// controller, a LevelController of its own kind), else under a new level.
std::unique_ptr<LevelController> buildLevelControllerScene(std::unique_ptr<LevelController> root = nullptr);

} // namespace tumblepaw
