#pragma once
// Platform: the short platform, one sixteenth note. It falls down its lane;
// once hit it makes one hit emitter, follows `followCurve` in FOLLOW_TIME
// seconds to 34 px below the cat's home (where the cat lands on it), rests
// there while the cat stands on it and falls on once the cat has jumped to
// another platform. It frees itself 1000 px below the screen. While the
// level is paused it stands still in its state.

#include "classes/platform/platform_base.h"
#include "engine/core/curve.h"
#include "engine/scene/sprite.h"

namespace tumblepaw {

class Platform : public PlatformBase {
public:
    static constexpr double FOLLOW_TIME = 0.2;
    // The body art is drawn for a screen this wide.
    static constexpr float DESIGN_WIDTH = 948.0f;
    // A hit platform settles this far below the cat's home.
    static constexpr float SETTLE_BELOW_CAT = 34.0f;
    // Freed once its global y is this far below the screen.
    static constexpr float FREE_MARGIN = 1000.0f;

    Platform() : PlatformBase("Platform") {}

    // Position in the last frame of free fall: the start of the follow.
    engine::Vector2 oldPos;
    // Follow fraction 0..1 -> fraction 0..1 of the way to the target
    // (scene data; the platform reaches the target only where it gives 1).
    engine::Curve followCurve = engine::Curve::linear();
    // Seconds spent following.
    double followCounter = 0;

    bool isLong() const override { return false; }

    void ready() override;
    void process(double delta) override;

private:
    void layout();
    void spawnHitEmitter();

    engine::NodeRef<engine::Sprite> body_;
    engine::NodeRef<engine::Node2D> light_;
};

} // namespace tumblepaw
