#pragma once
// A point of four doubles: x, y, z and w. w is 0 for every point the model
// computes; spline control points carry 1 (their weights live apart), and
// rational evaluation carries the summed weight in it.

#include "unfold/geometry/ge_vector3.h"

class GeMatrix4;
class SPAposition;

class GePoint4 {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    GePoint4() = default;
    GePoint4(double ax, double ay, double az, double aw = 0.0) : x(ax), y(ay), z(az), w(aw) {}
    explicit GePoint4(const SPAposition& p);

    SPAposition ToPosition() const;
    GeVector3 AsVector() const { return {x, y, z}; }

    // The weight is kept.
    GePoint4 AddVector(const GeVector3& v) const { return {x + v.x, y + v.y, z + v.z, w}; }
    // The weight becomes 0.
    GePoint4 SubtractVector(const GeVector3& v) const { return {x - v.x, y - v.y, z - v.z, 0.0}; }
    GePoint4 Add(const GePoint4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    // The vector from o to this point.
    GeVector3 Subtract(const GePoint4& o) const { return {x - o.x, y - o.y, z - o.z}; }
    GePoint4 Scaled(double s) const { return {x * s, y * s, z * s, w * s}; }
    // False, result untouched, for a zero divisor.
    bool Divided(double s, GePoint4& result) const;
    // The row (x, y, z, 1) times the matrix; w of the result is 0.
    GePoint4 Transform(const GeMatrix4& m) const;
    // Turns the point in place about the axis through axis_point along the
    // unit direction (clockwise for a positive angle, like GeVector3::Rotate).
    void RotateAboutAxis(double angle, const GeVector3& direction, const GePoint4& axis_point);
    // Distance to the infinite line through point along direction; false,
    // distance untouched, when the direction is shorter than 1e-8.
    bool DistanceToLine(const GeVector3& direction, const GePoint4& point, double& distance) const;
    double DistanceTo(const GePoint4& o) const { return Subtract(o).Length(); }
};

inline GePoint4 ScaledBy(double s, const GePoint4& p) { return p.Scaled(s); }
