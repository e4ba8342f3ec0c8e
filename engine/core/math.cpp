#include "engine/core/math.h"

#include <algorithm>

namespace engine {

Vector2 Vector2::normalized() const {
    float len = length();
    if (len == 0) {
        return {};
    }
    return {x / len, y / len};
}

Vector2 Vector2::rotated(float radians) const {
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
}

bool Vector2::isEqualApprox(Vector2 o, float epsilon) const {
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
}

Rect2 Rect2::merge(const Rect2& o) const {
    Vector2 lo{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
    Vector2 hi{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
    return {lo, hi - lo};
}

Transform2D Transform2D::fromTRS(Vector2 position, float rotation, Vector2 scale) {
    // Nearly every node is unrotated; that is worth skipping the sine and
    // cosine for (they give exactly 1 and 0 there anyway).
    float c = 1;
    float s = 0;
    if (rotation != 0) {
        c = std::cos(rotation);
        s = std::sin(rotation);
    }
    return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, position};
}

Transform2D Transform2D::rotation(float radians) {
    return fromTRS({0, 0}, radians, {1, 1});
}

Transform2D Transform2D::inverse() const {
    float det = determinant();
    if (det == 0) {
        return {};
    }
    float inv = 1.0f / det;
    Transform2D r{{y.y * inv, -x.y * inv}, {-y.x * inv, x.x * inv}, {0, 0}};
    r.origin = -r.basisXform(origin);
    return r;
}

Vector2 Transform2D::getScale() const {
    // A mirrored basis (negative determinant) reports its mirror on y, which
    // is how fromTRS builds a negative scale with no rotation on x.
    float sign = determinant() < 0 ? -1.0f : 1.0f;
    return {x.length(), sign * y.length()};
}

Rect2 Transform2D::xformRect(const Rect2& r) const {
    Vector2 corners[4] = {xform(r.position), xform({r.end().x, r.position.y}),
                          xform({r.position.x, r.end().y}), xform(r.end())};
    Vector2 lo = corners[0];
    Vector2 hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo, hi - lo};
}

bool Transform2D::isEqualApprox(const Transform2D& o, float epsilon) const {
    return x.isEqualApprox(o.x, epsilon) && y.isEqualApprox(o.y, epsilon) &&
           origin.isEqualApprox(o.origin, epsilon);
}

} // namespace engine
