#include "classes/parallax_element/parallax_curve.h"

namespace tumblepaw {

engine::Curve loadParallaxCurve() {
    // The peak comes early so the kick lands with the hit; the return is
    // slower and dips a little below rest, which reads as weight.
    return engine::Curve({
        {0.0, 0.0, 0.0, 9.0},
        {0.16, 1.0, 0.0, 0.0},
        {0.56, -0.1, 0.0, 0.0},
        {PARALLAX_CURVE_REST_FROM, 0.0, 0.0, 0.0},
        {1.0, 0.0, 0.0, 0.0},
    });
}

} // namespace tumblepaw
