#pragma once
// BgHell: the hell pack's background (scene BGHell): a smoky crimson sky,
// far rock spires, basalt pillars, a lava floor and two graves. The layout
// and the parallax are the shared Background's; this names the side
// elements.

#include "classes/content_packs/background.h"

namespace tumblepaw {

class BgHell : public Background {
public:
    BgHell() : Background("BGHell") {}

protected:
    std::span<const SidePair> sidePairs() const override;
    std::span<const char* const> fullWidthLayers() const override;
};

} // namespace tumblepaw
