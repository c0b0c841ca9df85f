#pragma once

#include "platform/kernel/math/tolerances.h"

// Free vectors of the kernel. SPAunit_vector is a vector kept at length one;
// the only unit vector that is not of length one is the zero vector, which
// stands for "no direction" (see normalise).
class SPAvector {
public:
    constexpr SPAvector() = default;
    constexpr SPAvector(double x, double y, double z) : c_{x, y, z} {}

    constexpr double x() const { return c_[0]; }
    constexpr double y() const { return c_[1]; }
    constexpr double z() const { return c_[2]; }
    constexpr void set_x(double v) { c_[0] = v; }
    constexpr void set_y(double v) { c_[1] = v; }
    constexpr void set_z(double v) { c_[2] = v; }

    // Indices outside 0..2 read as 0 and are ignored when set, so a bad index
    // from a file never reads or writes outside the object.
    constexpr double coordinate(int i) const { return (i >= 0 && i < 3) ? c_[i] : 0.0; }
    constexpr void set_coordinate(int i, double v)
    {
        if (i >= 0 && i < 3)
            c_[i] = v;
    }
    constexpr double operator[](int i) const { return coordinate(i); }

    constexpr double len_sq() const { return c_[0] * c_[0] + c_[1] * c_[1] + c_[2] * c_[2]; }
    double len() const;

    constexpr SPAvector& operator+=(const SPAvector& o)
    {
        c_[0] += o.c_[0];
        c_[1] += o.c_[1];
        c_[2] += o.c_[2];
        return *this;
    }
    constexpr SPAvector& operator-=(const SPAvector& o)
    {
        c_[0] -= o.c_[0];
        c_[1] -= o.c_[1];
        c_[2] -= o.c_[2];
        return *this;
    }
    constexpr SPAvector& operator*=(double s)
    {
        c_[0] *= s;
        c_[1] *= s;
        c_[2] *= s;
        return *this;
    }
    constexpr SPAvector& operator/=(double s)
    {
        c_[0] /= s;
        c_[1] /= s;
        c_[2] /= s;
        return *this;
    }

private:
    double c_[3] = {0.0, 0.0, 0.0};
};

class SPAunit_vector : public SPAvector {
public:
    // The zero vector: "no direction".
    constexpr SPAunit_vector() = default;
    // Normalises; a zero input gives the zero unit vector.
    SPAunit_vector(double x, double y, double z);
    explicit SPAunit_vector(const SPAvector& v);
};

constexpr SPAvector operator+(SPAvector a, const SPAvector& b) { return a += b; }
constexpr SPAvector operator-(SPAvector a, const SPAvector& b) { return a -= b; }
constexpr SPAvector operator-(const SPAvector& a) { return SPAvector(-a.x(), -a.y(), -a.z()); }
constexpr SPAvector operator*(SPAvector a, double s) { return a *= s; }
constexpr SPAvector operator*(double s, SPAvector a) { return a *= s; }
constexpr SPAvector operator/(SPAvector a, double s) { return a /= s; }

// Dot product.
constexpr double operator%(const SPAvector& a, const SPAvector& b)
{
    return a.x() * b.x() + a.y() * b.y() + a.z() * b.z();
}

// Cross product.
constexpr SPAvector operator*(const SPAvector& a, const SPAvector& b)
{
    return SPAvector(a.y() * b.z() - a.z() * b.y(), a.z() * b.x() - a.x() * b.z(), a.x() * b.y() - a.y() * b.x());
}

// A vector of zero length (or not finite) normalises to the zero unit vector
// rather than dividing by zero; callers test is_zero() on the result.
SPAunit_vector normalise(const SPAvector& v);

bool is_zero(const SPAvector& v, double tol = SPAresabs);
bool is_equal(const SPAvector& a, const SPAvector& b, double tol = SPAresabs);

// Direction tests compare the sine of the angle between the vectors with tol.
// A zero vector has no direction and is parallel to nothing.
bool parallel(const SPAvector& a, const SPAvector& b, double tol = SPAresnor);
bool antiparallel(const SPAvector& a, const SPAvector& b, double tol = SPAresnor);
bool biparallel(const SPAvector& a, const SPAvector& b, double tol = SPAresnor);
// True when the cosine of the angle is within tol of zero.
bool perpendicular(const SPAvector& a, const SPAvector& b, double tol = SPAresnor);

// Some unit vector perpendicular to v (zero for a zero v); stable for any v.
SPAunit_vector perpendicular_direction(const SPAvector& v);
