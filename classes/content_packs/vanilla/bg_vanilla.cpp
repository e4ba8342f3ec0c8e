/*
 * Supplies the base class with tables of node names, the same names buildBgVanillaScene gives its
 * children. The arrays are static, so the returned spans outlive the call.
 */
#include "classes/content_packs/vanilla/bg_vanilla.h"

namespace tumblepaw {

std::span<const Background::SidePair> BgVanilla::sidePairs() const {
    static constexpr SidePair pairs[] = {
        {"MntnLeft", "MntnRight", 0.65},
        {"BushLeft", "BushRight", 1.0},
        {"CloudLeftBg", "CloudRightBg", 0.35},
    };
    return pairs;
}

std::span<const char* const> BgVanilla::fullWidthLayers() const {
    static constexpr const char* layers[] = {"Sky", "Hills", "Ground"};
    return layers;
}

} // namespace tumblepaw
