#pragma once
// The ghosts scene of the vanilla pack's track events, registered as
// "classes/content_packs/vanilla/ghosts": four ghosts, two large and two
// small, each bobbing and swaying on its own phase of one looping float.

#include "classes/content_packs/vanilla/ghosts.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* GHOSTS_SCENE = "classes/content_packs/vanilla/ghosts";

std::unique_ptr<Ghosts> buildGhostsScene();

} // namespace tumblepaw
