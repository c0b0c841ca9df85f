#pragma once
// Sheet-metal bodies made with the kernel for the face tests, and a clean
// world (temporary profile, options holder) for each test.

#include <gtest/gtest.h>

#include <vector>

#include "options/options_holder.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/services/messages.h"
#include "platform/services/settings_profile.h"

class BODY;
class EDGE;
class ENTITY;
class FACE;

namespace face_bodies {

// A box with opposite corners a and b.
BODY* block(const SPAposition& a, const SPAposition& b);
// A plate 100 x 60 x 2 (z from -2 to 0) with two round holes of radius 5 at
// (25, 30) and (75, 30).
BODY* plate_with_holes();
// A strip bent upwards by 90 degrees about an axis along y: the first leg
// runs along x from 0 to 50, the inner radius is 3, thickness 2, width 40;
// the second leg is 30 long. The top face (z = 0) is the inside.
BODY* bent_plate();
constexpr double bent_inner_radius = 3.0;
constexpr double bent_thickness = 2.0;
// A tube about the z axis: outer radius 10, wall 2, height 30.
BODY* tube();

// A quarter of a cylinder about the z axis, radius r, from z = 0 to h, as
// one sheet face on an exact rational B-spline surface.
BODY* spline_quarter_cylinder(double r, double h);
// The square 0..10 x 0..10 in z = 0 as a sheet face on a B-spline surface.
BODY* spline_square();
// A sheet face bulging in both directions (skinned through three arcs).
BODY* doubly_curved_spline();

// A free face all round a B-spline tube (radius r, z from 0 to h, closed
// round the axis). Its loop runs round the bottom circle, up a seam line,
// round the top circle and down a seam line again: the same edge used both
// ways (seam_edges 1), two edges lying on each other (2), or no seam line at
// all (0: two circles only). Delete it with api_del_entity.
FACE* spline_tube_face(double r, double h, int seam_edges);

// A free face on the same B-spline tube covering the angles a0 to a1
// (radians, a0 < a1, across angle 0 when a0 is negative): the face reaches
// across the surface's seam. Delete it with api_del_entity.
FACE* spline_tube_band_face(double r, double h, double a0, double a1);
// A free planar face, the square 0..10 x 0..10 in z = 0, whose one loop
// also runs round a triangular hole touching the bottom side at (5, 0):
// (0,0) (5,0) [(6,3) (4,3) (5,0)] (10,0) (10,10) (0,10). Delete it with
// api_del_entity.
FACE* pinched_face();

std::vector<FACE*> faces_of(ENTITY* entity);
std::vector<EDGE*> edges_of(ENTITY* entity);
// The faces whose surface passes the type test.
std::vector<FACE*> faces_where(ENTITY* entity, bool (*is_type)(const ENTITY*));
// The planar face whose outward normal is n (within 1e-9) and whose plane
// passes through p; null when none.
FACE* planar_face(ENTITY* body, const SPAvector& n, const SPAposition& p);
void delete_body(BODY* body);

}  // namespace face_bodies

// Every face test runs with a temporary profile and the default options.
class FaceTest : public ::testing::Test {
protected:
    FaceTest() { COptionsHolder::Create(); }
    ~FaceTest() override { COptionsHolder::Destroy(); }

    services::ScopedTestProfile profile_;
    services::ScopedMessageRecorder messages_;
};
