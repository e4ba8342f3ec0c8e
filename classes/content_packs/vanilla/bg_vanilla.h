#pragma once
// BgVanilla: the vanilla pack's background (scene BGVanilla): a lilac sky,
// clouds, periwinkle mountains, mint hills and berry bushes. The layout and
// the parallax are the shared Background's; this names the side elements.

#include "classes/content_packs/background.h"

namespace tumblepaw {

class BgVanilla : public Background {
public:
    BgVanilla() : Background("BGVanilla") {}

protected:
    std::span<const SidePair> sidePairs() const override;
    std::span<const char* const> fullWidthLayers() const override;
};

} // namespace tumblepaw
