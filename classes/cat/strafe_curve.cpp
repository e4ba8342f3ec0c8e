/*
 * Builds the climb curve afresh on each call, passing 0.93 at 0.6.
 */
#include "classes/cat/strafe_curve.h"

namespace tumblepaw {

engine::Curve loadStrafeCurve() {
    return engine::Curve({
        {0.0, 0.0, 0.0, 2.6},
        {0.6, 0.93, 0.45, 0.45},
        {1.0, 1.0, 0.0, 0.0},
    });
}

} // namespace tumblepaw
