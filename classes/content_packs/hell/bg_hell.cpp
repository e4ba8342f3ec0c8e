/*
 * Names the nodes that Background::layOut() moves and stretches; each path must match a node added
 * by buildBgHellScene().
 */
#include "classes/content_packs/hell/bg_hell.h"

namespace tumblepaw {

std::span<const Background::SidePair> BgHell::sidePairs() const {
    // Static because the returned span only points at the array. With factor 1.0 the graves keep
    // their distance from the screen's edge: the left one, placed at -200, lands at 168 on both a
    // 948 px and a 1684 px screen.
    static constexpr SidePair pairs[] = {
        {"LeftGrave", "RightGrave", 1.0},
        {"LeftFarBg", "RightFarBg", 0.2},
        {"LeftBgPillar", "RightBgPillar", 0.3},
        {"LeftFgPillar", "RightFgPillar", 0.4},
    };
    return pairs;
}

std::span<const char* const> BgHell::fullWidthLayers() const {
    static constexpr const char* layers[] = {"Sky", "LavaFloor"};
    return layers;
}

} // namespace tumblepaw
