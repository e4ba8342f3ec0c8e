#pragma once
// The tutorial scene (TUTORIAL_CONTROLLER_SCENE): the level scene under a
// TutorialController, with the waiting music `Elevator` and the nine
// explanation dialogs TUT_1 to TUT_9, hidden, in GUI/TutorialDialogs.

#include "classes/tutorial_controller/tutorial_controller.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* TUTORIAL_CONTROLLER_SCENE = "classes/tutorial_controller/TutorialController";

std::unique_ptr<TutorialController> buildTutorialControllerScene();

} // namespace tumblepaw
