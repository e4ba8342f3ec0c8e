#pragma once
// The hell pack's short platform scene, registered as
// "classes/content_packs/hell/Platform".

#include "classes/platform/platform.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* HELL_PLATFORM_SCENE = "classes/content_packs/hell/Platform";

std::unique_ptr<Platform> buildHellPlatformScene();

} // namespace tumblepaw
