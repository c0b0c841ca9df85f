#pragma once
// B-spline faces of known shape for the spline developer's tests and
// benchmark: a tilted plane, a quarter cylinder, a twisted ruled strip and a
// doubly curved bump; and a cylinder face turned into its exact B-spline.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/spline.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

namespace spline_test_faces {

// Clamped uniform knots for count control points of the given degree.
inline std::vector<double> clamped_knots(int count, int degree)
{
    std::vector<double> k(degree + 1, 0.0);
    for (int i = 1; i < count - degree; ++i)
        k.push_back(double(i) / (count - degree));
    k.insert(k.end(), degree + 1, 1.0);
    return k;
}

// The plane z = 0.3 x + 0.2 y over [0, 10] x [0, 10], degree 3, n x n poles.
inline spline plane_patch(int n = 5)
{
    bs3_surface_data d;
    d.degree_u = d.degree_v = 3;
    d.num_u = d.num_v = n;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const double x = 10.0 * i / (n - 1), y = 10.0 * j / (n - 1);
            d.ctrlpts.emplace_back(x, y, 0.3 * x + 0.2 * y);
        }
    d.knots_u = clamped_knots(n, 3);
    d.knots_v = clamped_knots(n, 3);
    return spline(bs3_surface_from_ctrlpts(d));
}

// A quarter of the cylinder x^2 + y^2 = r^2 (exact, rational in u) from
// angle 0 to pi/2, straight in v from z = 0 to z = 20. With pole set the
// v = 0 row of poles collapses onto the axis (a cone-like apex).
inline spline cylinder_patch(double r = 10.0, bool pole = false)
{
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = d.rational_v = true;
    d.num_u = 3;
    d.num_v = 2;
    const double w = std::sqrt(0.5);
    for (double z : {0.0, 20.0}) {
        const double q = pole && z == 0.0 ? 0.0 : r;
        d.ctrlpts.emplace_back(q, 0.0, z);
        d.ctrlpts.emplace_back(q, q, z);
        d.ctrlpts.emplace_back(0.0, q, z);
        d.weights.insert(d.weights.end(), {1.0, w, 1.0});
    }
    d.knots_u = {0, 0, 0, 1, 1, 1};
    d.knots_v = {0, 0, 1, 1};
    return spline(bs3_surface_from_ctrlpts(d));
}

// The whole cylinder x^2 + y^2 = 100 from z = 0 to 20, closed in u.
inline spline tube()
{
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = d.rational_v = true;
    d.form_u = bs3_closed;
    d.num_u = 9;
    d.num_v = 2;
    const double w = std::sqrt(0.5);
    const double xy[9][2] = {{10, 0}, {10, 10}, {0, 10}, {-10, 10}, {-10, 0}, {-10, -10}, {0, -10}, {10, -10}, {10, 0}};
    for (double z : {0.0, 20.0})
        for (int i = 0; i < 9; ++i) {
            d.ctrlpts.emplace_back(xy[i][0], xy[i][1], z);
            d.weights.push_back(i % 2 == 1 ? w : 1.0);
        }
    d.knots_u = {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
    d.knots_v = {0, 0, 1, 1};
    return spline(bs3_surface_from_ctrlpts(d));
}

// A strip twisted about its middle line: the rulings run along u from
// (0, y, -h y / width) to (length, y, +h y / width) over y in [0, w] (a
// hyperbolic paraboloid: straight in u, twisted from ruling to ruling),
// with poles poles along v.
inline spline twisted_strip(int poles = 40, double length = 50.0, double width = 100.0, double h = 10.0)
{
    bs3_surface_data d;
    d.degree_u = 1;
    d.degree_v = 3;
    d.num_u = 2;
    d.num_v = poles;
    const std::vector<double> knots_v = clamped_knots(poles, 3);
    for (int j = 0; j < poles; ++j) {
        // Greville abscissa: the pole that keeps the strip exactly bilinear.
        const double g = (knots_v[j + 1] + knots_v[j + 2] + knots_v[j + 3]) / 3.0;
        const double y = width * g, z = h * g;
        d.ctrlpts.emplace_back(0.0, y, -z);
        d.ctrlpts.emplace_back(length, y, z);
    }
    d.knots_u = clamped_knots(2, 1);
    d.knots_v = knots_v;
    return spline(bs3_surface_from_ctrlpts(d));
}

// A doubly curved bump over [0, 10] x [0, 10]: the middle pole raised by
// height (no straight line runs across it).
inline spline bump(double height = 8.0)
{
    bs3_surface_data d;
    d.degree_u = d.degree_v = 2;
    d.num_u = d.num_v = 3;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            d.ctrlpts.emplace_back(5.0 * i, 5.0 * j, i == 1 && j == 1 ? height : 0.0);
    d.knots_u = clamped_knots(3, 2);
    d.knots_v = clamped_knots(3, 2);
    return spline(bs3_surface_from_ctrlpts(d));
}

// Gives a cylinder face the exact rational B-spline surface of the same
// cylinder over the face's angular and axial extent, keeping the face's
// outward normal. False when the face is no cylinder.
inline bool convert_to_bspline(FACE* face)
{
    if (face == nullptr || !is_CONE(face->geometry()))
        return false;
    const cone& c = static_cast<const CONE*>(face->geometry())->def();
    if (!c.cylinder() || !c.circular())
        return false;
    const SPAposition centre = c.base.centre;
    const SPAunit_vector axis = c.base.normal;
    const double r = c.base.major_radius();
    const SPAvector x = c.base.major_axis / r;
    const SPAvector y = axis * x;
    ENTITY_LIST edges;
    api_get_edges(face, edges);
    std::vector<double> angles, heights;
    for (ENTITY* e : edges)
        for (const SPAposition& p : {static_cast<EDGE*>(e)->start_pos(), static_cast<EDGE*>(e)->end_pos()}) {
            const SPAvector d = p - centre;
            angles.push_back(std::atan2(d % y, d % x));
            heights.push_back(d % axis);
        }
    // Angles unwrapped round the first one, so a range across -pi stays whole.
    for (double& a : angles)
        a = angles[0] + std::remainder(a - angles[0], 2 * std::numbers::pi);
    const auto [a0, a1] = std::minmax_element(angles.begin(), angles.end());
    const auto [h0, h1] = std::minmax_element(heights.begin(), heights.end());
    const double half = (*a1 - *a0) / 2.0;
    bs3_surface_data d;
    d.degree_u = 2;
    d.degree_v = 1;
    d.rational_u = d.rational_v = true;
    d.num_u = 3;
    d.num_v = 2;
    for (double h : {*h0, *h1}) {
        const SPAposition base = centre + h * axis;
        const double mid = *a0 + half;
        d.ctrlpts.push_back(base + r * (std::cos(*a0) * x + std::sin(*a0) * y));
        d.ctrlpts.push_back(base + (r / std::cos(half)) * (std::cos(mid) * x + std::sin(mid) * y));
        d.ctrlpts.push_back(base + r * (std::cos(*a1) * x + std::sin(*a1) * y));
        d.weights.insert(d.weights.end(), {1.0, std::cos(half), 1.0});
    }
    d.knots_u = {0, 0, 0, 1, 1, 1};
    d.knots_v = {0, 0, 1, 1};
    const spline converted(bs3_surface_from_ctrlpts(d));

    // The face keeps pointing the way it did.
    const SPAposition probe =
        centre + ((*h0 + *h1) / 2.0) * axis + r * (std::cos(*a0 + half) * x + std::sin(*a0 + half) * y);
    SPAposition foot;
    SPApar_pos on_cone, on_spline;
    c.point_perp(probe, foot, on_cone);
    converted.point_perp(probe, foot, on_spline);
    SPAvector outward = c.eval_normal(on_cone);
    if (face->sense() == REVERSED)
        outward = -outward;
    const bool agrees = (converted.eval_normal(on_spline) % outward) > 0.0;
    face->set_geometry(new SPLINE(converted));
    face->set_sense(agrees ? FORWARD : REVERSED);
    return true;
}

}  // namespace spline_test_faces
