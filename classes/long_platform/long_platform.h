#pragma once
// LongPlatform: a held note. Two plates joined by a pillar: the lower plate
// is judged at the hit line, the upper one sits where the lower will be
// `tickLength` seconds later, less 70 px. While it falls its footprint
// pulses. Once hit it is pinned to the hit line while the upper plate keeps
// coming down and the hold time counts; the hold ends when the cat lets go
// (release or another hit) or the hold time is up, and is then graded once
// by the fraction held. After that it falls again and frees itself 600 px
// below the screen. While the level is paused it stands still.

#include "classes/platform/level_link.h"
#include "classes/platform/platform_base.h"
#include "engine/scene/particles2d.h"
#include "engine/scene/sprite.h"

#include <optional>
#include <string>

namespace tumblepaw {

class LongPlatform : public PlatformBase {
public:
    static constexpr float DESIGN_WIDTH = 948.0f;
    // The upper plate sits this much lower than a plain hold length.
    static constexpr float TOP_PLATE_INSET = 70.0f;
    static constexpr float FREE_MARGIN = 600.0f;

    LongPlatform() : PlatformBase("LongPlatform") {}

    // Seconds held so far, on the level's clock (which stands while paused).
    double controlledForTime = 0;
    // The hold has been graded.
    bool scoreSent = false;

    bool isLong() const override { return true; }
    void letGo(LevelMoment at) override;
    // The fraction of the hold time held so far.
    double holdFraction() const;

    void ready() override;
    void process(double delta) override;

private:
    void layout();
    // Keeps the lower plate on the hit line while the upper one comes down
    // by this frame's fall `dy`.
    void hold(float dy);
    void endHoldIfOver();
    // The moment the cat let go, or now while it holds on.
    LevelMoment heldUntil() const;
    // The level's clock when the hold began, and when the cat let go.
    std::optional<LevelMoment> heldFrom_;
    std::optional<LevelMoment> letGoAt_;
    void placeTopPieces();
    void stretchPillar();

    engine::NodeRef<engine::Sprite> bottomBody_;
    engine::NodeRef<engine::Sprite> topBody_;
    engine::NodeRef<engine::Sprite> pillar_;
    engine::NodeRef<engine::Node2D> footprint_;
    engine::NodeRef<engine::Particles2D> particlesOneshot_;
    engine::NodeRef<engine::Particles2D> particlesChannel_;
};

} // namespace tumblepaw
