#pragma once
// SafeArea: how far in from each edge of the viewport the display's
// cut-outs (a camera notch, a punch hole) and rounded corners reach, in
// viewport units. The platform sets it on the scene tree (the desktop and
// the headless runs from --safe-area, the browser from the page's
// safe-area insets); layouts keep their controls and texts inside it.

#include "engine/core/math.h"

#include <algorithm>

namespace engine {

struct SafeArea {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr bool operator==(const SafeArea&) const = default;
    constexpr bool isEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

    // The part of a viewport of `size` left clear; never of negative size,
    // even for insets that together exceed the viewport.
    Rect2 inside(Vector2 size) const {
        const float w = std::max(0.0f, size.x - left - right);
        const float h = std::max(0.0f, size.y - top - bottom);
        return {std::min(left, size.x), std::min(top, size.y), w, h};
    }
};

} // namespace engine
