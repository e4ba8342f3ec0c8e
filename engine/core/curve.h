#pragma once
// Curve: a one-dimensional curve on x from 0 to 1, made of points joined by
// cubic Hermite segments whose slopes are the points' right and left
// tangents. Used for particle scale over life, fades and the like.

#include <vector>

namespace engine {

class Curve {
public:
    struct Point {
        double x = 0;
        double y = 0;
        // Slope entering the point (from the left) and leaving it.
        double leftTangent = 0;
        double rightTangent = 0;
    };

    // A flat curve at 0.
    Curve() = default;
    // Points are sorted by x.
    explicit Curve(std::vector<Point> points);
    // The straight line from (0, 0) to (1, 1).
    static Curve linear();
    // From (0, from) to (1, to) in a straight line.
    static Curve line(double from, double to);

    // x is clamped to 0..1; before the first point and after the last the
    // curve is flat at their values.
    double sample(double x) const;
    void addPoint(Point point);
    const std::vector<Point>& points() const { return points_; }

private:
    std::vector<Point> points_;
};

} // namespace engine
