#include "classes/cat/jump_curve.h"

namespace tumblepaw {

engine::Curve loadJumpCurve() {
    // A launch steeper than the fall and a flat top: the hang reads as
    // weight, and the landing still meets the ground at y = 0.
    return engine::Curve({
        {0.0, 0.0, 0.0, 4.2},
        {0.45, 1.0, 0.0, 0.0},
        {1.0, 0.0, -3.4, 0.0},
    });
}

} // namespace tumblepaw
