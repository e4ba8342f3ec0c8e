/*
 * Computes every curve from a few "in" formulas. ease clamps the time and picks one of four
 * helpers; easeOut runs easeIn backwards, and the two combined eases join a half-size copy of
 * each. Elastic and back have their own in-out formulas, because their constants differ there.
 */
#include "engine/core/easing.h"

#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

double powerIn(double t, int n) {
    return std::pow(t, n);
}

// Four parabolas whose ends meet at height 1. n1 is d1 squared, so the first arc reaches 1 at t =
// 1 / d1; the second starts there at 0.25 + 0.75 = 1.
double bounceOut(double t) {
    constexpr double n1 = 7.5625;
    constexpr double d1 = 2.75;
    if (t < 1 / d1) {
        return n1 * t * t;
    }
    if (t < 2 / d1) {
        t -= 1.5 / d1;
        return n1 * t * t + 0.75;
    }
    if (t < 2.5 / d1) {
        t -= 2.25 / d1;
        return n1 * t * t + 0.9375;
    }
    t -= 2.625 / d1;
    return n1 * t * t + 0.984375;
}

// The "in" form of each family; "out" mirrors it.
double easeIn(Trans trans, double t) {
    switch (trans) {
    case Trans::LINEAR:
        return t;
    case Trans::SINE:
        return 1 - std::cos(t * PI / 2);
    case Trans::QUAD:
        return powerIn(t, 2);
    case Trans::CUBIC:
        return powerIn(t, 3);
    case Trans::QUART:
        return powerIn(t, 4);
    case Trans::QUINT:
        return powerIn(t, 5);
    case Trans::EXPO:
        // The power alone would give 2^-10, about 0.001, at the start instead of 0.
        return t == 0 ? 0 : std::pow(2, 10 * (t - 1));
    case Trans::CIRC:
        return 1 - std::sqrt(1 - t * t);
    case Trans::BACK: {
        constexpr double s = 1.70158;
        // Dips below 0 before rising: t = 0.5 gives about -0.088.
        return t * t * ((s + 1) * t - s);
    }
    case Trans::ELASTIC: {
        if (t == 0 || t == 1) {
            return t;
        }
        constexpr double p = 0.3;
        // A quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at 1.
        constexpr double s = p / 4;
        double u = t - 1;
        return -(std::pow(2, 10 * u) * std::sin((u - s) * TAU / p));
    }
    case Trans::BOUNCE:
        return 1 - bounceOut(1 - t);
    }
    return t;
}

double easeOut(Trans trans, double t) {
    return 1 - easeIn(trans, 1 - t);
}

double easeInOut(Trans trans, double t) {
    if (trans == Trans::ELASTIC) {
        // Penner's in-out elastic uses a period 1.5 times the in/out one.
        if (t == 0 || t == 1) {
            return t;
        }
        constexpr double p = 0.3 * 1.5;
        constexpr double s = p / 4;
        double u = 2 * t - 1;
        if (u < 0) {
            return -0.5 * std::pow(2, 10 * u) * std::sin((u - s) * TAU / p);
        }
        return 0.5 * std::pow(2, -10 * u) * std::sin((u - s) * TAU / p) + 1;
    }
    if (trans == Trans::BACK) {
        // And a stronger overshoot for in-out back.
        constexpr double s = 1.70158 * 1.525;
        // The halves meet at 0.5, where u is 1 on one side and -1 on the other.
        double u = 2 * t;
        if (u < 1) {
            return 0.5 * (u * u * ((s + 1) * u - s));
        }
        u -= 2;
        return 0.5 * (u * u * ((s + 1) * u + s) + 2);
    }
    // For QUAD, 0.25 gives 0.25 / 2 = 0.125 and 0.75 gives 0.5 + 0.75 / 2 = 0.875.
    if (t < 0.5) {
        return easeIn(trans, 2 * t) / 2;
    }
    return 0.5 + easeOut(trans, 2 * t - 1) / 2;
}

double easeOutIn(Trans trans, double t) {
    if (t < 0.5) {
        return easeOut(trans, 2 * t) / 2;
    }
    return 0.5 + easeIn(trans, 2 * t - 1) / 2;
}

} // namespace

double ease(Trans trans, Ease ease, double t) {
    // Also keeps the square root in CIRC from getting a negative argument.
    t = std::clamp(t, 0.0, 1.0);
    switch (ease) {
    case Ease::IN:
        return easeIn(trans, t);
    case Ease::OUT:
        return easeOut(trans, t);
    case Ease::IN_OUT:
        return easeInOut(trans, t);
    case Ease::OUT_IN:
        return easeOutIn(trans, t);
    }
    return t;
}

} // namespace engine
