#pragma once
// The hell pack's antagonist scene, registered as
// "classes/content_packs/hell/AntagonistHell": the horned imp-beast, with
// the same script as the vanilla one and a heavier, head-banging dance.

#include "classes/content_packs/vanilla/antagonist_vanilla.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* HELL_ANTAGONIST_SCENE = "classes/content_packs/hell/AntagonistHell";

std::unique_ptr<AntagonistVanilla> buildAntagonistHellScene();

} // namespace tumblepaw
