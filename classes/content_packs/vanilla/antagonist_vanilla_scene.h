#pragma once
// The vanilla pack's antagonist scene, registered as
// "classes/content_packs/vanilla/AntagonistVanilla": the purple storm-cloud
// creature, a bouncy, swaying dancer.

#include "classes/content_packs/vanilla/antagonist_vanilla.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* VANILLA_ANTAGONIST_SCENE = "classes/content_packs/vanilla/AntagonistVanilla";

std::unique_ptr<AntagonistVanilla> buildAntagonistVanillaScene();

} // namespace tumblepaw
