#pragma once
// Builds the node tree of a long platform from a pack's look: the pillar
// behind, the upper plate with its caps and studs, the footprint, the lower
// plate with its caps and studs, and the two emitters of the hold (one
// burst, one stream). The pack scenes hold the looks; the layout runs in
// LongPlatform::ready.

#include "classes/long_platform/long_platform.h"

#include <memory>
#include <string>

namespace tumblepaw {

struct LongPlatformLook {
    bool vanilla = true;
    std::string bottomBody;
    std::string topBody;
    std::string pillar;
    std::string sideLeft;
    std::string sideRight;
    std::string circle;
    std::string footprint;
    std::string particle;
    // Empty: no cracks (the vanilla pack).
    std::string lavaCrack;
    engine::Color studTint;
    // The hold's particles fade from the first colour to the second.
    engine::Color particleStart;
    engine::Color particleEnd;
};

std::unique_ptr<LongPlatform> buildLongPlatformScene(const LongPlatformLook& look);

} // namespace tumblepaw
