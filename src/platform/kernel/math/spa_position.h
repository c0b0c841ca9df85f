#pragma once

#include "platform/kernel/math/spa_par_pos.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/math/tolerances.h"

// A point in model space. Points and vectors are distinct types so that the
// operators only allow meaningful sums: position - position is a vector,
// position ± vector is a position.
class SPAposition {
public:
    constexpr SPAposition() = default;
    constexpr SPAposition(double x, double y, double z) : c_{x, y, z} {}

    constexpr double x() const { return c_[0]; }
    constexpr double y() const { return c_[1]; }
    constexpr double z() const { return c_[2]; }
    constexpr void set_x(double v) { c_[0] = v; }
    constexpr void set_y(double v) { c_[1] = v; }
    constexpr void set_z(double v) { c_[2] = v; }

    // Indices outside 0..2 read as 0 and are ignored when set.
    constexpr double coordinate(int i) const { return (i >= 0 && i < 3) ? c_[i] : 0.0; }
    constexpr void set_coordinate(int i, double v)
    {
        if (i >= 0 && i < 3)
            c_[i] = v;
    }
    constexpr double operator[](int i) const { return coordinate(i); }

    constexpr SPAposition& operator+=(const SPAvector& d)
    {
        c_[0] += d.x();
        c_[1] += d.y();
        c_[2] += d.z();
        return *this;
    }
    constexpr SPAposition& operator-=(const SPAvector& d)
    {
        c_[0] -= d.x();
        c_[1] -= d.y();
        c_[2] -= d.z();
        return *this;
    }

private:
    double c_[3] = {0.0, 0.0, 0.0};
};

constexpr SPAvector operator-(const SPAposition& a, const SPAposition& b)
{
    return SPAvector(a.x() - b.x(), a.y() - b.y(), a.z() - b.z());
}
constexpr SPAposition operator+(SPAposition p, const SPAvector& d) { return p += d; }
constexpr SPAposition operator+(const SPAvector& d, SPAposition p) { return p += d; }
constexpr SPAposition operator-(SPAposition p, const SPAvector& d) { return p -= d; }

// The point a fraction t of the way from a to b (t = 0 gives a).
constexpr SPAposition interpolate(double t, const SPAposition& a, const SPAposition& b) { return a + t * (b - a); }

bool is_equal(const SPAposition& a, const SPAposition& b, double tol = SPAresabs);
double distance_to_point(const SPAposition& p, const SPAposition& q);
double distance_to_point_sq(const SPAposition& p, const SPAposition& q);
