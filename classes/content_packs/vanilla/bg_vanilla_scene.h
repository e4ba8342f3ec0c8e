#pragma once
// The vanilla pack's background scene, registered as
// "classes/content_packs/vanilla/BGVanilla".

#include "classes/content_packs/vanilla/bg_vanilla.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* VANILLA_BACKGROUND_SCENE = "classes/content_packs/vanilla/BGVanilla";

std::unique_ptr<BgVanilla> buildBgVanillaScene();

} // namespace tumblepaw
