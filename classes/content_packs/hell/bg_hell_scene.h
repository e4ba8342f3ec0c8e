#pragma once
// The hell pack's background scene, registered as
// "classes/content_packs/hell/BGHell".

#include "classes/content_packs/hell/bg_hell.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* HELL_BACKGROUND_SCENE = "classes/content_packs/hell/BGHell";

std::unique_ptr<BgHell> buildBgHellScene();

} // namespace tumblepaw
