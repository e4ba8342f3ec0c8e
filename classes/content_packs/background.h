#pragma once
// Background: what the two packs' backgrounds (BgVanilla, BgHell) share.
// The art is drawn for the 948 px design width and carries side elements for
// screens up to 1684 px wide. When the background enters the level it centres
// the design on the screen and pulls each pair of side elements inward by
// the layout margin times the pair's factor (a farther layer follows the
// screen's edge less), and on every hit it bounces every parallax element.

#include "engine/scene/node2d.h"

#include <span>

namespace tumblepaw {

class Background : public engine::Node2D {
public:
    static constexpr float DESIGN_WIDTH = 948;
    // The widest screen the side elements are drawn for.
    static constexpr float LAYOUT_WIDTH = 1684;

    // A left and a right side element (paths from the background) and how
    // far they follow the screen's edges.
    struct SidePair {
        const char* left;
        const char* right;
        double factor;
    };

    using engine::Node2D::Node2D;

    // The layout margin for a screen `width` px wide: (1684 - W) / 2, or 0.
    static double layoutMargin(double width);

    // Pulses every parallax element in the whole scene tree.
    void doParallax();

    // Centres the design and moves the side elements for the viewport's
    // width; runs once, when the background is ready.
    void layOut(float width);

    void ready() override;

protected:
    virtual std::span<const SidePair> sidePairs() const = 0;
    // Layers that span the whole 1684 px frame; on a wider screen they are
    // stretched so no edge of the picture shows.
    virtual std::span<const char* const> fullWidthLayers() const = 0;
};

} // namespace tumblepaw
