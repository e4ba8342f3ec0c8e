#pragma once
// Builds the node tree of a short platform from a pack's look: the light
// behind, the body with its side caps and three studs, and (hell) the lava
// crack on the body. The pack scenes (classes/content_packs/*/platform_scene)
// hold the looks; the layout itself runs in Platform::ready.

#include "classes/platform/platform.h"

#include <memory>
#include <string>

namespace tumblepaw {

struct PlatformLook {
    bool vanilla = true;
    std::string body;
    std::string sideLeft;
    std::string sideRight;
    std::string circle;
    std::string light;
    // Empty: no crack (the vanilla pack).
    std::string lavaCrack;
    // Glow of the light and the studs' twinkle, in the pack's colours.
    engine::Color lightTint;
    engine::Color studTint;
};

std::unique_ptr<Platform> buildPlatformScene(const PlatformLook& look);

// The follow shape both packs use: a quick ease-out that reaches the target
// at 70 % of the follow and stays there.
engine::Curve defaultFollowCurve();

} // namespace tumblepaw
