#pragma once
// Plates made with the kernel for the contour tests.

#include <vector>

#include "platform/kernel/math/spa_vector.h"

class BODY;
class ENTITY;
class FACE;

namespace contour_bodies {

// A plate 100 x 60 x 2 (z from -2 to 0) with round holes of radius 5 at
// (25, 30) and (75, 30) and a square hole 10 x 10 about (50, 15).
BODY* plate_with_holes();
constexpr double hole_radius = 5.0;

// The planar face of the body whose outward normal is n; null when none.
FACE* face_with_normal(ENTITY* body, const SPAvector& n);
std::vector<FACE*> faces_of(ENTITY* body);
void delete_body(BODY* body);

}  // namespace contour_bodies
