#pragma once
// The elliptical cylinder about +z that the elliptical cylinder tests
// develop: semi-axes 20 (along x) and 10 of its section.

#include <cmath>

#include "unfold/geometry/ge_point4.h"

namespace elliptic_cylinder_faces {

inline constexpr double major = 20.0;
inline constexpr double ratio = 0.5;

// The point of the face at the section parameter u and the height z.
inline GePoint4 on_face(double u, double z) { return {major * std::cos(u), major * ratio * std::sin(u), z}; }

}  // namespace elliptic_cylinder_faces
