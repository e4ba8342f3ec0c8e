#pragma once
// Plain 2D maths: vectors, axis-aligned rectangles and 2x3 affine transforms.
// Units are pixels, with y growing downward; angles are radians, clockwise
// on screen because y points down.

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float xIn, float yIn) : x(xIn), y(yIn) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(Vector2 o) { return *this = *this * o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    constexpr float dot(Vector2 o) const { return x * o.x + y * o.y; }
    constexpr float cross(Vector2 o) const { return x * o.y - y * o.x; }
    // The unit vector in the same direction; the zero vector stays zero.
    Vector2 normalized() const;
    // Angle from the +x axis, in radians.
    float angle() const { return std::atan2(y, x); }
    Vector2 rotated(float radians) const;
    float distanceTo(Vector2 o) const { return (o - *this).length(); }
    constexpr Vector2 lerp(Vector2 to, float t) const { return *this + (to - *this) * t; }
    bool isEqualApprox(Vector2 o, float epsilon = 1e-4f) const;
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

// An axis-aligned rectangle: a corner (the smallest x and y) and a size.
struct Rect2 {
    Vector2 position;
    Vector2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vector2 positionIn, Vector2 sizeIn) : position(positionIn), size(sizeIn) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
    constexpr bool operator==(const Rect2&) const = default;

    constexpr Vector2 end() const { return position + size; }
    constexpr Vector2 center() const { return position + size * 0.5f; }
    constexpr float area() const { return size.x * size.y; }
    // True for points inside, the left and top edges included and the right
    // and bottom edges excluded, so rectangles that tile the plane never both
    // claim a point.
    constexpr bool hasPoint(Vector2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr Rect2 grow(float by) const {
        return {position - Vector2(by, by), size + Vector2(2 * by, 2 * by)};
    }
    // The smallest rectangle holding both.
    Rect2 merge(const Rect2& o) const;
};

// A 2x3 affine transform: two basis columns and an origin. xform(p) =
// x * p.x + y * p.y + origin. `a * b` applies b first, then a.
struct Transform2D {
    Vector2 x{1, 0};
    Vector2 y{0, 1};
    Vector2 origin{0, 0};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vector2 xIn, Vector2 yIn, Vector2 originIn) : x(xIn), y(yIn), origin(originIn) {}

    // Scale first (negative values mirror), then rotation, then translation.
    static Transform2D fromTRS(Vector2 position, float rotation, Vector2 scale);
    static constexpr Transform2D translation(Vector2 by) { return {{1, 0}, {0, 1}, by}; }
    static constexpr Transform2D scaling(Vector2 by) { return {{by.x, 0}, {0, by.y}, {0, 0}}; }
    static Transform2D rotation(float radians);

    constexpr Vector2 xform(Vector2 p) const { return x * p.x + y * p.y + origin; }
    // Applies only the basis (directions and sizes, no translation).
    constexpr Vector2 basisXform(Vector2 v) const { return x * v.x + y * v.y; }
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basisXform(o.x), basisXform(o.y), xform(o.origin)};
    }
    constexpr bool operator==(const Transform2D&) const = default;
    constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
    // The inverse of any invertible affine transform (a zero scale gives the
    // identity rather than infinities).
    Transform2D inverse() const;
    Vector2 getScale() const;
    float getRotation() const { return std::atan2(x.y, x.x); }
    // The bounding rectangle of a transformed rectangle.
    Rect2 xformRect(const Rect2& r) const;
    bool isEqualApprox(const Transform2D& o, float epsilon = 1e-4f) const;
};

constexpr double PI = 3.14159265358979323846;
constexpr double TAU = 2 * PI;

inline float degToRad(float degrees) {
    return degrees * static_cast<float>(PI / 180.0);
}
inline float radToDeg(float radians) {
    return radians * static_cast<float>(180.0 / PI);
}

} // namespace engine
