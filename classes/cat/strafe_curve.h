#pragma once
// The cat's climb curve: the time fraction of its 0.2 s move onto a long
// platform (0..1) to the fraction of the way. It eases out, so the cat
// leaps off quickly and settles softly, and reaches 1 at the end.

#include "engine/core/curve.h"

namespace tumblepaw {

engine::Curve loadStrafeCurve();

} // namespace tumblepaw
