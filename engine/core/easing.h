#pragma once
// The easing curves tweens and animation keys use: the standard Penner
// equations, eleven families with four eases each. ease(…, t) maps the
// fraction of time gone (0..1) to the fraction of the way done; it is 0 at
// 0 and 1 at 1 for every curve, while elastic and back overshoot between.

namespace engine {

enum class Trans { LINEAR, SINE, QUINT, QUART, QUAD, EXPO, ELASTIC, CUBIC, CIRC, BOUNCE, BACK };
enum class Ease { IN, OUT, IN_OUT, OUT_IN };

// t is clamped to 0..1.
double ease(Trans trans, Ease ease, double t);

} // namespace engine
