#pragma once
// The splash scene: the Initializer with its two images (`Logo`, then
// `SoundNote`) and the curve their opacity follows over a fade cycle.

#include "classes/initializer/initializer.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* INITIALIZER_SCENE = "classes/initializer/Initializer";

std::unique_ptr<Initializer> buildInitializerScene();

} // namespace tumblepaw
