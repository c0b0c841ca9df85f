#pragma once
// A direction or a position relative to the origin. Plain value: copied
// freely, no identity. Lengths below 1e-8 count as zero; the caller's
// tolerance governs equality and angle snapping.

class GeMatrix4;
class GePoint4;
class SPAunit_vector;
class SPAvector;
class SPAposition;

class GeVector3 {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    GeVector3() = default;
    GeVector3(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
    explicit GeVector3(const SPAvector& v);
    explicit GeVector3(const SPAposition& p);

    double Length() const;
    // Leaves a vector shorter than 1e-8 unchanged.
    void Normalize();
    GeVector3 Normalized() const;
    SPAunit_vector ToUnitVector() const;
    SPAvector ToSpaVector() const;
    GePoint4 ToPoint() const;

    GeVector3 Add(const GeVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    GeVector3 Subtract(const GeVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    GeVector3 Negated() const { return {-x, -y, -z}; }
    GeVector3 Scaled(double s) const { return {x * s, y * s, z * s}; }
    // False, result untouched, for a zero divisor (no infinite coordinates).
    bool Divided(double s, GeVector3& result) const;
    // The row (x, y, z, 0) times the matrix: rotation part only.
    GeVector3 TransformDirection(const GeMatrix4& m) const;

    bool operator!=(const GeVector3& o) const { return x != o.x || y != o.y || z != o.z; }
    bool operator==(const GeVector3& o) const { return !(*this != o); }
    // Strict, coordinate by coordinate: a difference equal to tol is unequal.
    bool IsEqual(const GeVector3& o, double tol) const;
    bool IsEqual(const GePoint4& o, double tol) const;
    // Parallel or antiparallel within tol (radians); false for zero vectors.
    bool IsParallel(const GeVector3& o, double tol) const;

    double Dot(const GeVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    GeVector3 Cross(const GeVector3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }

    // Unsigned angle 0..pi; 0 for a vector shorter than tol. The cosine snaps
    // to 1, 0 and -1 within tol.
    double GetAngle(const GeVector3& o, double tol) const;
    // The angle 0..2pi by which this vector turns counter-clockwise about
    // axis (seen from its tip) to reach o, snapped to quarter turns within tol.
    double GetSignedAngle(const GeVector3& o, const GeVector3& axis, double tol) const;
    // Turns the vector in place about the unit axis through the origin; a
    // positive angle turns clockwise seen from the axis tip.
    void Rotate(double angle, const GeVector3& axis);
};

inline GeVector3 ScaledBy(double s, const GeVector3& v) { return v.Scaled(s); }
