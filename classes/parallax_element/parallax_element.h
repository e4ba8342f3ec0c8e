#pragma once
// ParallaxElement: a piece of background scenery that bounces once,
// vertically, each time the background pulses it (on every hit). It joins
// the node group "parallax_elem" when it is created and remembers its rest
// height; a pulse that comes while a bounce runs is ignored, so dense hits
// make steady bounces rather than a jitter of restarts. The bounce does not
// look at the level's pause flag: one under way runs to its end.

#include "classes/parallax_element/parallax_curve.h"
#include "engine/core/curve.h"
#include "engine/scene/sprite.h"

namespace tumblepaw {

class ParallaxElement : public engine::Sprite {
public:
    static constexpr const char* GROUP = "parallax_elem";
    static constexpr double PARALLAX_MULTIPLIER = 1.5;

    enum Direction { UP = -1, DOWN = 1 };

    ParallaxElement() : engine::Sprite("ParallaxElement") {}
    explicit ParallaxElement(std::string name) : engine::Sprite(std::move(name)) {}
    ParallaxElement(std::string name, std::string_view texturePath)
        : engine::Sprite(std::move(name), texturePath) {}

    // ---- Exported: set by the scene ---------------------------------------
    // Size of the bounce before the multiplier, px.
    double parallaxImpulse = 100.0;
    // Duration of one bounce, s.
    double parallaxTiming = 0.3;
    Direction direction = DOWN;
    // The bounce's height fraction over its time fraction.
    engine::Curve curve = loadParallaxCurve();

    // ---- State -----------------------------------------------------------
    // The rest height: the element's y when it was created.
    double startY = 0;
    // Time into the running bounce.
    double t = 0;
    bool doingParallax = false;

    // Starts a bounce unless one is running.
    void doParallax();

    void ready() override;
    void process(double delta) override;
};

} // namespace tumblepaw
