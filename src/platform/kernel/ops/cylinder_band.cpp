#include "platform/kernel/ops/cylinder_band.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/straight.h"
#include "platform/kernel/ops/bad_argument.h"
#include "platform/kernel/ops/face_copy.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>
#include <numbers>

namespace {

// A plane cutting a cylinder closer to along the axis than this (cosine
// of the angle between normal and axis) gives no usable rim.
constexpr double least_cut_cosine = 1e-9;

// The rim where the plane cuts the cylinder, as an ellipse whose normal
// has a positive part along the axis, so that it runs counter-clockwise
// about the axis; its minor radius is the cylinder's and square to the
// axis, so it winds round the cylinder at the speed of the angle.
struct Rim {
    ellipse curve;
    double seam_parameter = 0.0;  // where it meets the seam ruling
};

Rim rim_of(const SPAposition& axis_point, const SPAunit_vector& axis, double radius, const CylinderCut& cut,
           const SPAunit_vector& seam_direction)
{
    const SPAvector w(axis);
    SPAvector n(cut.normal);
    double along = n % w;
    if (std::abs(along) < least_cut_cosine)
        bad_argument("a cutting plane runs along the cylinder's axis");
    if (along < 0.0) {
        n = -n;
        along = -along;
    }
    const SPAposition centre = axis_point + ((cut.point - axis_point) % n / along) * w;
    // The major axis lies where the plane climbs steepest round the axis;
    // a plane square to the axis gives a circle, started at the seam.
    const SPAvector tilt = w - along * n;
    const SPAvector major = tilt.len() < 1e-12 ? radius * SPAvector(seam_direction)
                                               : (radius / along) * SPAvector(normalise(tilt));
    Rim rim;
    rim.curve = ellipse(centre, normalise(n), major, tilt.len() < 1e-12 ? 1.0 : along);
    const SPAvector flat_major = major - (major % w) * w;
    const SPAvector minor = rim.curve.minor_axis();
    rim.seam_parameter = std::atan2(minor % SPAvector(seam_direction), flat_major % SPAvector(seam_direction));
    return rim;
}

BODY* cylinder_sheet(const SPAposition& axis_point, const SPAunit_vector& axis, double radius, const CylinderCut& low,
                     const CylinderCut& high, const SPAunit_vector& seam_direction)
{
    if (!(radius > SPAresabs) || !std::isfinite(radius))
        bad_argument("the cylinder needs a positive radius");
    const SPAvector w(axis);
    SPAvector seam = SPAvector(seam_direction) - (SPAvector(seam_direction) % w) * w;
    if (seam.len() < 1e-9)
        bad_argument("the seam direction runs along the axis");
    const SPAunit_vector d = normalise(seam);
    const Rim bottom = rim_of(axis_point, axis, radius, low, d);
    const Rim top = rim_of(axis_point, axis, radius, high, d);

    // Along the ruling at direction u a rim lies at its centre's height
    // less radius (u . n) / (w . n): the rims stay apart all round when
    // the centres are further apart than the largest difference of those.
    auto slope = [&](const ellipse& e) {
        const SPAvector n(e.normal);
        const SPAvector s = n / (n % w);
        return s - (s % w) * w;
    };
    const double gap = (top.curve.centre - bottom.curve.centre) % w;
    if (!(gap > radius * (slope(top.curve) - slope(bottom.curve)).len() + SPAresabs))
        bad_argument("the cutting planes meet inside the tube");

    const double full = 2.0 * std::numbers::pi;
    EDGE* lower_rim = make_edge_on_curve(bottom.curve, bottom.seam_parameter, bottom.seam_parameter + full);
    EDGE* upper_rim = make_edge_on_curve(top.curve, top.seam_parameter, top.seam_parameter + full);
    const SPAposition seam_low = lower_rim->start_pos();
    const SPAposition seam_high = upper_rim->start_pos();
    EDGE* seam_edge = new EDGE(lower_rim->start(), upper_rim->start(),
                               new STRAIGHT(seam_low, normalise(seam_high - seam_low)), FORWARD);
    seam_edge->set_param_range(SPAinterval(0.0, (seam_high - seam_low).len()));

    // The face lies left of each coedge seen from outside: round the
    // bottom counter-clockwise about the axis, up the seam, round the top
    // the other way and down the seam.
    COEDGE* c0 = new COEDGE(lower_rim, FORWARD, nullptr, nullptr);
    COEDGE* c1 = new COEDGE(seam_edge, FORWARD, c0, nullptr);
    COEDGE* c2 = new COEDGE(upper_rim, REVERSED, c1, nullptr);
    COEDGE* c3 = new COEDGE(seam_edge, REVERSED, c2, nullptr);
    c3->set_next(c0);
    c0->set_previous(c3);
    LOOP* loop = new LOOP(c0, nullptr);
    CONE* surface = new CONE(cone(ellipse(bottom.curve.centre, axis, radius * SPAvector(d), 1.0), 0.0, 1.0));
    FACE* face = new FACE(loop, nullptr, surface, FORWARD);
    face->set_sides(DOUBLE_SIDED, BOTH_OUTSIDE);
    return make_body_from_faces({face});
}

}  // namespace

outcome api_cylinder_sheet_between_planes(const SPAposition& axis_point, const SPAunit_vector& axis, double radius,
                                          const CylinderCut& low, const CylinderCut& high,
                                          const SPAunit_vector& seam_direction, BODY*& sheet)
{
    return api_run([&] { sheet = cylinder_sheet(axis_point, axis, radius, low, high, seam_direction); });
}
