/*
 * Sorts faces and edges into the kind codes by looking at their geometry, and answers small
 * questions about points, boxes and bend lines. The functions stand alone and change no model
 * entity; the point tests and the cone test share one tolerance, 1e-8.
 */
#include "model/operations/edge_classification.h"

#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>

namespace {

constexpr double kind_tolerance = 1e-8;

// The sign is dropped first, so -1 counts as well as 1.
bool near_one(double value) { return std::fabs(std::fabs(value) - 1.0) < kind_tolerance; }

}  // namespace

int get_face_surface_kind(const FACE* face)
{
    const SURFACE* surface = face != nullptr ? face->geometry() : nullptr;
    if (surface == nullptr)
        return surface_kind::none;
    if (is_type<PLANE>(surface))
        return surface_kind::plane;
    if (is_type<SPLINE>(surface))
        return surface_kind::spline;
    if (const auto* c = dynamic_cast<const CONE*>(surface)) {
        // A cylinder is a cone whose half angle is 0, so its cosine is 1 or -1. A half angle of 1
        // degree gives about 0.99985, which is 1.5e-4 away from 1 and so a cone.
        const bool cylinder = near_one(c->cosine_angle());
        const bool circular = std::fabs(c->radius_ratio() - 1.0) < kind_tolerance;
        if (cylinder)
            return circular ? surface_kind::circular_cylinder : surface_kind::elliptical_cylinder;
        return circular ? surface_kind::circular_cone : surface_kind::elliptical_cone;
    }
    return surface_kind::none;
}

int get_edge_curve_kind(EDGE* edge, bool check_splines, double spline_tolerance)
{
    const CURVE* curve = edge != nullptr ? edge->geometry() : nullptr;
    if (curve == nullptr)
        return curve_kind::none;
    if (is_STRAIGHT(curve))
        return curve_kind::line;
    if (const auto* e = dynamic_cast<const ELLIPSE*>(curve)) {
        // The ratio is compared exactly here, without the tolerance used for surfaces:
        // 0.9999999999 already makes an ellipse.
        if (e->radius_ratio() != 1.0)
            return curve_kind::ellipse;
        // A circular edge that ends where it starts is a whole circle; otherwise it is an arc.
        return is_equal(edge->start_pos(), edge->end_pos()) ? curve_kind::circle : curve_kind::arc;
    }
    if (is_INTCURVE(curve))
        return is_edge_straight(edge, spline_tolerance, check_splines) ? curve_kind::line : curve_kind::spline;
    return curve_kind::none;
}

bool are_points_collinear(const std::vector<SPAposition>& points, double tolerance)
{
    if (points.size() < 2)
        return false;
    const double t = tolerance > kind_tolerance ? tolerance : kind_tolerance;
    const SPAposition& a = points.front();
    const SPAposition& b = points.back();
    // Coinciding ends give no direction to normalise, so a closed run of points is turned down
    // here.
    if (is_equal(a, b) || (b - a).len() < kind_tolerance)
        return false;
    const SPAunit_vector u = normalise(b - a);
    // The ends define the line and are not tested. Two distinct points therefore pass without a
    // single test; with (0,0,0), (1,0.5,0), (2,0,0) the middle one is 0.5 off and fails a
    // tolerance of 0.1.
    for (std::size_t i = 1; i + 1 < points.size(); ++i)
        if ((points[i] - project_point_to_line(points[i], a, u)).len() > t)
            return false;
    return true;
}

bool is_point_in_list(const SPAposition& position, const std::vector<SPAposition>& points)
{
    for (const SPAposition& p : points)
        if ((p - position).len() <= kind_tolerance)
            return true;
    return false;
}

SPAposition get_plane_face_root(const FACE* face)
{
    if (face != nullptr)
        if (const auto* plane = dynamic_cast<const PLANE*>(face->geometry()))
            return plane->root_point();
    return SPAposition(0.0, 0.0, 0.0);
}

bool get_body_model_box(BODY* body, SPAposition& low, SPAposition& high)
{
    if (body == nullptr)
        return false;
    const SPAtransf t = get_owner_body_transf(body);
    const SPAbox box = get_body_box(body, &t);
    if (box.empty())
        return false;
    // Written only on success: after a false answer the caller's corners are unchanged.
    low = box.low();
    high = box.high();
    return true;
}

int count_part_bend_lines(const smpart* part)
{
    if (part == nullptr)
        return 0;
    int count = 0;
    // The type is checked before the cast; entries of another type add nothing.
    for (ENTITY* e : part->get_FlatObjects())
        if (is_flat_object(e))
            count += static_cast<flat_object*>(e)->get_BendLines().count();
    return count;
}
