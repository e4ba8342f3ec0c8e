#include "classes/parallax_element/parallax_element.h"

namespace tumblepaw {

void ParallaxElement::ready() {
    addToGroup(GROUP);
    startY = position.y;
}

void ParallaxElement::doParallax() {
    if (doingParallax) {
        return;
    }
    doingParallax = true;
    t = 0;
}

void ParallaxElement::process(double delta) {
    if (!doingParallax) {
        return;
    }
    // A zero timing would divide by zero: such an element has no bounce.
    const double fraction = parallaxTiming > 0 ? t / parallaxTiming : 1.0;
    position.y = static_cast<float>(startY + parallaxImpulse * PARALLAX_MULTIPLIER * curve.sample(fraction) *
                                                 static_cast<double>(direction));
    t += delta;
    if (t >= parallaxTiming) {
        doingParallax = false;
    }
}

} // namespace tumblepaw
