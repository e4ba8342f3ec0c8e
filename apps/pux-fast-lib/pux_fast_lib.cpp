#include "apps/pux-fast-lib/pux_fast_lib.h"

#include <cmath>

namespace pux {

bool isVectorInBounds(engine::Vector2 vector, engine::Vector2 start, engine::Vector2 end) {
    return vector.x >= start.x && vector.x <= start.x + end.x && vector.y >= start.y &&
           vector.y <= start.y + end.y;
}

double shortAngleDistance(double from, double to) {
    // std::fmod keeps the sign of its first operand, which the formula needs.
    double d = std::fmod(to - from, engine::TAU);
    return std::fmod(2 * d, engine::TAU) - d;
}

} // namespace pux
