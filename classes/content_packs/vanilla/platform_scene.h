#pragma once
// The vanilla pack's short platform scene, registered as
// "classes/content_packs/vanilla/Platform".

#include "classes/platform/platform.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* VANILLA_PLATFORM_SCENE = "classes/content_packs/vanilla/Platform";

std::unique_ptr<Platform> buildVanillaPlatformScene();

} // namespace tumblepaw
