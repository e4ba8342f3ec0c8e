#pragma once
// Value: what a node property holds when tweens and animations drive it by
// name ("position", "modulate:a"). Numbers are doubles; vectors and colours
// interpolate component by component; booleans switch, never blend.

#include "engine/core/color.h"
#include "engine/core/math.h"

#include <optional>
#include <string_view>
#include <variant>

namespace engine {

using Value = std::variant<double, Vector2, Color, bool>;

// a + (b - a) * t, component-wise. t may leave 0..1 (elastic and back
// curves overshoot). Booleans give a until t reaches 1, then b. Values of
// different kinds give b.
Value interpolateValue(const Value& a, const Value& b, double t);

// A named component of a vector ("x", "y") or a colour ("r", "g", "b", "a").
std::optional<double> valueComponent(const Value& v, std::string_view component);
// Sets a component in place; false when the value has no such component.
bool setValueComponent(Value& v, std::string_view component, double to);

// Reads a double from a Value holding a double (or a bool as 0/1).
std::optional<double> valueAsDouble(const Value& v);

bool valuesEqualApprox(const Value& a, const Value& b, double epsilon = 1e-4);

} // namespace engine
