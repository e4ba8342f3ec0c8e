/*
 * Keeps a list of points in order of x and interpolates between the two that surround a given x.
 * Both the constructor and addPoint maintain that order, which the binary search in sample relies
 * on. Points sharing an x stay in the order they were given, which makes a jump in the curve.
 */
#include "engine/core/curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Point> points) : points_(std::move(points)) {
    std::stable_sort(points_.begin(), points_.end(),
                     [](const Point& a, const Point& b) { return a.x < b.x; });
}

Curve Curve::linear() {
    return line(0, 1);
}

Curve Curve::line(double from, double to) {
    double slope = to - from;
    // With both tangents equal to the slope the cubic is exactly straight: line(2, 4) at 0.5 gives
    // 1 + 0.25 + 2 - 0.25 = 3.
    return Curve({{0, from, slope, slope}, {1, to, slope, slope}});
}

void Curve::addPoint(Point point) {
    auto at = std::upper_bound(points_.begin(), points_.end(), point.x,
                               [](double x, const Point& p) { return x < p.x; });
    points_.insert(at, point);
}

double Curve::sample(double x) const {
    if (points_.empty()) {
        return 0;
    }
    x = std::clamp(x, 0.0, 1.0);
    if (x <= points_.front().x) {
        return points_.front().y;
    }
    if (x >= points_.back().x) {
        return points_.back().y;
    }
    // The two returns above leave x strictly between the first and last points, so `next` is never
    // end() or begin().
    auto next =
        std::upper_bound(points_.begin(), points_.end(), x, [](double v, const Point& p) { return v < p.x; });
    const Point& b = *next;
    const Point& a = *(next - 1);
    double d = b.x - a.x;
    if (d <= 0) {
        return b.y;
    }
    // Cubic Hermite on the segment, tangents scaled to its width.
    double t = (x - a.x) / d;
    double t2 = t * t;
    double t3 = t2 * t;
    double h00 = 2 * t3 - 3 * t2 + 1;
    double h10 = t3 - 2 * t2 + t;
    double h01 = -2 * t3 + 3 * t2;
    double h11 = t3 - t2;
    return h00 * a.y + h10 * d * a.rightTangent + h01 * b.y + h11 * d * b.leftTangent;
}

} // namespace engine
