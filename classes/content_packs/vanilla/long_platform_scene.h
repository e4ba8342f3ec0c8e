#pragma once
// The vanilla pack's long platform scene, registered as
// "classes/content_packs/vanilla/LongPlatform".

#include "classes/long_platform/long_platform.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* VANILLA_LONG_PLATFORM_SCENE = "classes/content_packs/vanilla/LongPlatform";

std::unique_ptr<LongPlatform> buildVanillaLongPlatformScene();

} // namespace tumblepaw
