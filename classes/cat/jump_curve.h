#pragma once
// The cat's jump curve: the time fraction of a jump (0..1) to the fraction
// of the jump height. It rises fast, hangs a moment at the top and lands
// back at 0, so the cat ends a jump at its start height.

#include "engine/core/curve.h"

namespace tumblepaw {

engine::Curve loadJumpCurve();

} // namespace tumblepaw
