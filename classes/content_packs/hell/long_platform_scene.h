#pragma once
// The hell pack's long platform scene, registered as
// "classes/content_packs/hell/LongPlatform".

#include "classes/long_platform/long_platform.h"

#include <memory>

namespace tumblepaw {

inline constexpr const char* HELL_LONG_PLATFORM_SCENE = "classes/content_packs/hell/LongPlatform";

std::unique_ptr<LongPlatform> buildHellLongPlatformScene();

} // namespace tumblepaw
