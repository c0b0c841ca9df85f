#pragma once
// A flange on an edge of a plate, measured in closed form in the plane
// across the edge: across (away from the plate, along the plate's side of
// the edge) and up (the plate's normal). A flange of length L (align
// "Outside", length along the flange) with inner radius r on a sheet t thick
// whose top face lies at `top`: the relief sets the edge back by
// D = (r + t) tan(A/2) up to a right angle and by r + t beyond, so that the
// flange's outer face stands on the picked edge; the bend's centre stands
// D back from the edge, r above the top face; the flat beyond the bend is
// F = L - D long (or as long as its wall was made). The wall leaves the bend
// along its end radius u = (sin A, -cos A) and runs along K = (cos A, sin A):
// its corners are C + r u and C + (r + t) u, and the same moved by F K.
// Bent down, all of it mirrored about the sheet's middle.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace test_support {

struct FlangeSection {
    double r = 2.0;    // inner radius
    double t = 2.0;    // sheet thickness
    double top = 2.0;  // the plate's top face
};

inline double degrees_to_radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// How far the "Outside" relief sets the edge back.
inline double outside_setback(const FlangeSection& s, double degrees)
{
    return degrees <= 90.0 ? (s.r + s.t) * std::tan(degrees_to_radians(degrees) / 2.0) : s.r + s.t;
}

// The bend's cross-section: the sector of the annulus of radii r and r + t.
inline double bend_section_area(const FlangeSection& s, double degrees)
{
    return degrees_to_radians(degrees) / 2.0 * ((s.r + s.t) * (s.r + s.t) - s.r * s.r);
}

// The wall's extent across the edge and up, for an edge whose outer line
// lies at `edge` across, the plate lying towards lower values.
struct WallBox {
    double across_low, across_high, up_low, up_high;
};

inline WallBox flange_wall_box(const FlangeSection& s, double edge, double degrees, double setback, double flat,
                               bool down = false)
{
    const double A = degrees_to_radians(degrees);
    const double c_across = edge - setback, c_up = s.top + s.r;
    std::vector<double> across, up;
    for (const double rho : {s.r, s.r + s.t})
        for (const double along : {0.0, flat}) {
            across.push_back(c_across + rho * std::sin(A) + along * std::cos(A));
            up.push_back(c_up - rho * std::cos(A) + along * std::sin(A));
        }
    WallBox box{*std::min_element(across.begin(), across.end()), *std::max_element(across.begin(), across.end()),
                *std::min_element(up.begin(), up.end()), *std::max_element(up.begin(), up.end())};
    if (down) {  // mirrored about the sheet's middle
        const double middle = s.top - s.t / 2.0;
        box = {box.across_low, box.across_high, 2.0 * middle - box.up_high, 2.0 * middle - box.up_low};
    }
    return box;
}

}  // namespace test_support
