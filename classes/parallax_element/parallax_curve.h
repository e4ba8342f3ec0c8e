#pragma once
// The bounce of a parallax element: the time fraction of a bounce (0..1) to
// the fraction of its full height. A quick kick on the hit, a small rebound
// past the rest line, and rest from 0.8 on, so an element lands exactly at
// its rest height even though its last step samples the curve short of 1.

#include "engine/core/curve.h"

namespace tumblepaw {

inline constexpr const char* PARALLAX_CURVE = "classes/parallax_element/parallax_curve";

// Where the curve is back at rest for good.
inline constexpr double PARALLAX_CURVE_REST_FROM = 0.8;

engine::Curve loadParallaxCurve();

} // namespace tumblepaw
