/*
 * Blends, compares and takes apart values by asking which kind each one holds. The functions that
 * take two values compare their kinds first, which lets them read the second as the kind found in
 * the first. The component functions reach a single float of a Vector2 or Color by its letter and
 * report failure through their result.
 */
#include "engine/core/value.h"

#include <cmath>

namespace engine {

// `t` is not clamped, so a curve that overshoots carries through: from 10 to 20 at 1.2 gives 22.
Value interpolateValue(const Value& a, const Value& b, double t) {
    if (a.index() != b.index()) {
        return b;
    }
    if (const double* da = std::get_if<double>(&a)) {
        return *da + (std::get<double>(b) - *da) * t;
    }
    if (const Vector2* va = std::get_if<Vector2>(&a)) {
        const Vector2& vb = std::get<Vector2>(b);
        return Vector2{static_cast<float>(va->x + (vb.x - va->x) * t),
                       static_cast<float>(va->y + (vb.y - va->y) * t)};
    }
    if (const Color* ca = std::get_if<Color>(&a)) {
        const Color& cb = std::get<Color>(b);
        auto mix = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
        return Color{mix(ca->r, cb.r), mix(ca->g, cb.g), mix(ca->b, cb.b), mix(ca->a, cb.a)};
    }
    // A kind with no values in between holds the start until the end: at 0.99 it is still `a`.
    return t >= 1 ? b : a;
}

// Empty when the kind lacks that component, such as "r" on a Vector2 or "x" on a double.
std::optional<double> valueComponent(const Value& v, std::string_view component) {
    if (const Vector2* vec = std::get_if<Vector2>(&v)) {
        if (component == "x") {
            return vec->x;
        }
        if (component == "y") {
            return vec->y;
        }
    } else if (const Color* c = std::get_if<Color>(&v)) {
        if (component == "r") {
            return c->r;
        }
        if (component == "g") {
            return c->g;
        }
        if (component == "b") {
            return c->b;
        }
        if (component == "a") {
            return c->a;
        }
    }
    return std::nullopt;
}

// On false `v` is unchanged. The number is narrowed to float, so reading 0.1 back gives the
// nearest float, not the same double.
bool setValueComponent(Value& v, std::string_view component, double to) {
    float f = static_cast<float>(to);
    if (Vector2* vec = std::get_if<Vector2>(&v)) {
        if (component == "x") {
            vec->x = f;
            return true;
        }
        if (component == "y") {
            vec->y = f;
            return true;
        }
    } else if (Color* c = std::get_if<Color>(&v)) {
        // An unknown letter gives a null pointer, which falls through to the false below.
        float* slot = component == "r"   ? &c->r
                      : component == "g" ? &c->g
                      : component == "b" ? &c->b
                      : component == "a" ? &c->a
                                         : nullptr;
        if (slot != nullptr) {
            *slot = f;
            return true;
        }
    }
    return false;
}

// Vector2 and Color have no single number and give an empty result.
std::optional<double> valueAsDouble(const Value& v) {
    if (const double* d = std::get_if<double>(&v)) {
        return *d;
    }
    if (const bool* b = std::get_if<bool>(&v)) {
        return *b ? 1.0 : 0.0;
    }
    return std::nullopt;
}

bool valuesEqualApprox(const Value& a, const Value& b, double epsilon) {
    // No conversion is tried: 1.0 and true differ here, though valueAsDouble() gives 1.0 for both.
    if (a.index() != b.index()) {
        return false;
    }
    if (const double* da = std::get_if<double>(&a)) {
        // The bound is inclusive, so an epsilon of 0 still accepts identical finite numbers; NaN
        // equals nothing, itself included.
        return std::fabs(*da - std::get<double>(b)) <= epsilon;
    }
    if (const Vector2* va = std::get_if<Vector2>(&a)) {
        return va->isEqualApprox(std::get<Vector2>(b), static_cast<float>(epsilon));
    }
    if (const Color* ca = std::get_if<Color>(&a)) {
        return ca->isEqualApprox(std::get<Color>(b), static_cast<float>(epsilon));
    }
    return std::get<bool>(a) == std::get<bool>(b);
}

} // namespace engine
