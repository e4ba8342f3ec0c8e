#pragma once
// Small geometry helpers shared by the makers' projects.

#include "engine/core/math.h"

namespace pux {

// True when `vector` lies in the rectangle whose corner is `start` and whose
// width and height are end.x and end.y, edges included: start.x <= x <=
// start.x + end.x, and the same for y. A negative width or height makes
// the range empty, so no point is inside.
bool isVectorInBounds(engine::Vector2 vector, engine::Vector2 start, engine::Vector2 end);

// The signed shortest turn, in radians, from angle `from` to angle `to`:
// fmod(2d, 2π) − d with d = fmod(to − from, 2π), fmod keeping the sign of
// its first operand. The result lies in [−π, π].
double shortAngleDistance(double from, double to);

} // namespace pux
