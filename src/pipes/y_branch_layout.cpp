#include "pipes/y_branch_layout.h"

#include "geometry/vector/vector_geometry.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pipes {

namespace {

const SPAunit_vector model_y(0, 1, 0);
const SPAunit_vector model_z(0, 0, 1);

// v turned by `angle` about the model's y axis (z towards x for a positive
// angle).
SPAvector turned_about_y(const SPAvector& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return SPAvector(v.x() * c + v.z() * s, v.y(), -v.x() * s + v.z() * c);
}

// Where two lines of the symmetry plane meet: none when they are parallel
// or pass each other.
std::optional<SPAposition> lines_meet(const SPAposition& p, const SPAvector& u, const SPAposition& q,
                                      const SPAvector& v, double* along_first = nullptr, double* along_second = nullptr)
{
    double s = 0.0;
    double r = 0.0;
    if (solve_line_line_parameters(p, u, q, v, s, r) == 0)
        return std::nullopt;
    const SPAposition a = p + s * u;
    const SPAposition b = q + r * v;
    if ((a - b).len() > SPAresabs)
        return std::nullopt;
    if (along_first != nullptr)
        *along_first = s;
    if (along_second != nullptr)
        *along_second = r;
    return a;
}

// The cone of one branch touching the sphere about J of radius rb; `side`
// is -1 for the left branch, +1 for the right one.
YBranchCone touching_cone(const SPAposition& junction, double rb, const SPAposition& end, double diameter, int side)
{
    YBranchCone cone;
    cone.end_centre = end;
    cone.end_diameter = diameter;
    cone.axis = normalise(end - junction);
    // Square to the axis in the symmetry plane, on the outer lower side.
    const SPAvector outward = side * SPAvector(cone.axis.z(), 0.0, -cone.axis.x());
    cone.x_axis = normalise(outward);
    cone.y_axis = side < 0 ? SPAunit_vector(0, -1, 0) : SPAunit_vector(0, 1, 0);
    cone.outer_rim = end + (diameter / 2.0) * cone.x_axis;
    cone.inner_rim = end - (diameter / 2.0) * cone.x_axis;
    // Of the two lines from Q1 touching the sphere, the outer one.
    const SPAvector to_junction = junction - cone.outer_rim;
    const double d = to_junction.len();
    const double alpha = std::asin(rb / d);
    SPAvector best;
    double best_reach = 0.0;
    bool first = true;
    for (double turn : {alpha, -alpha}) {
        const SPAvector g = turned_about_y(SPAvector(normalise(to_junction)), turn);
        const SPAposition touch = cone.outer_rim + (d * std::cos(alpha)) * g;
        const double reach = (touch - junction) % cone.x_axis;
        if (first || reach > best_reach) {
            best = g;
            best_reach = reach;
            first = false;
        }
    }
    const SPAposition touch = cone.outer_rim + (d * std::cos(alpha)) * best;
    const SPAvector from_end = touch - end;
    const SPAvector down = -SPAvector(cone.axis);
    cone.tangency_distance = from_end % down;
    cone.tangency_diameter = 2.0 * (from_end - cone.tangency_distance * down).len();
    // Signed: positive when the generator leans outwards on its way to the
    // junction, so that the cone widens towards it.
    double angle = std::atan2(best % cone.x_axis, best % down);
    if (std::abs(angle) < 1e-8)
        angle = 0.0;
    cone.half_angle = angle;
    cone.outer_generator = best;
    cone.inner_generator = (best % down) * down - (best % cone.x_axis) * cone.x_axis;
    return cone;
}

// The point where the cone meets the main cylinder above the base circle's
// point `start`, found by firing a ray up the cylinder at a trial sheet of
// the cone between its end and its circle of tangency.
std::optional<SPAposition> trace_hit(const YBranchCone& cone, const SPAposition& start)
{
    const SPAtransf end_frame = coordinate_transf(cone.end_centre, cone.x_axis, cone.y_axis);
    const SPAtransf touch_frame =
        coordinate_transf(cone.end_centre - cone.tangency_distance * SPAvector(cone.axis), cone.x_axis, cone.y_axis);
    BODY* trial = skin_between_circles(end_frame, touch_frame, cone.end_diameter, cone.tangency_diameter, 0.0, false);
    if (trial == nullptr)
        return std::nullopt;
    ENTITY_LIST targets;
    targets.add(trial);
    ENTITY_LIST hit;
    std::vector<double> along;
    const bool fired = api_ray_test_ents(start, model_z, 0.00001, 0, targets, hit, along).ok();
    (void)api_del_entity(trial);
    if (!fired || along.empty())
        return std::nullopt;
    double nearest = along.front();
    for (double a : along)
        nearest = std::min(nearest, a);
    const SPAposition h = start + nearest * SPAvector(model_z);
    return SPAposition(h.x(), 0.0, h.z());
}

YBranchCutPlane plane_through_triple_line(const SPAposition& x0, const SPAposition& other)
{
    const SPAvector in_plane = other - x0;
    return {x0, normalise(SPAvector(-in_plane.z(), 0.0, in_plane.x()))};
}

}  // namespace

std::optional<YBranchLayout> lay_out_y_branch(double diameter_bottom, double height_centre, double diameter_left,
                                              double height_left, double distance_left, double diameter_right,
                                              double height_right, double distance_right)
{
    YBranchLayout at;
    const double rb = diameter_bottom / 2.0;
    at.main_radius = rb;
    at.junction = SPAposition(0, 0, height_centre);
    const SPAposition end_left(-distance_left, 0, height_left);
    const SPAposition end_right(distance_right, 0, height_right);
    if ((end_left - at.junction).len() < rb || (end_right - at.junction).len() < rb)
        return std::nullopt;
    at.left = touching_cone(at.junction, rb, end_left, diameter_left, -1);
    at.right = touching_cone(at.junction, rb, end_right, diameter_right, +1);

    double along = 0.0;
    double up = 0.0;
    const SPAposition left_foot(-rb, 0, 0);
    const SPAposition right_foot(rb, 0, 0);
    const auto ml = lines_meet(at.left.outer_rim, at.left.outer_generator, left_foot, model_z, &along, &up);
    if (!ml || along <= 0.0 || up <= 0.0)
        return std::nullopt;
    at.main_left_point = *ml;
    const auto mr = lines_meet(at.right.outer_rim, at.right.outer_generator, right_foot, model_z, &along, &up);
    if (!mr || along <= 0.0 || up <= 0.0)
        return std::nullopt;
    at.main_right_point = *mr;
    const auto lr =
        lines_meet(at.left.inner_rim, at.left.inner_generator, at.right.inner_rim, at.right.inner_generator);
    if (lr) {
        at.branches_point = *lr;
    } else {
        // Parallel inner generators meet only when they are one line.
        const SPAvector gap = at.right.inner_rim - at.left.inner_rim;
        if (!is_zero(normalise(at.left.inner_generator) * normalise(at.right.inner_generator)) ||
            !is_zero(gap * normalise(at.left.inner_generator)))
            return std::nullopt;
        at.branches_point = at.left.inner_rim + 0.5 * gap;
    }

    const double nine = 9.0 * 0.017453292519943295;
    const auto hit_left = trace_hit(at.left, SPAposition(-rb * std::cos(nine), -rb * std::sin(nine), 0));
    const auto hit_right = trace_hit(at.right, SPAposition(rb * std::cos(nine), rb * std::sin(nine), 0));
    if (!hit_left || !hit_right)
        return std::nullopt;
    const auto x0 = lines_meet(at.main_left_point, *hit_left - at.main_left_point, at.main_right_point,
                               *hit_right - at.main_right_point);
    if (!x0)
        return std::nullopt;
    at.triple_centre = *x0;
    const double off_axis = std::abs(x0->x());
    if (off_axis > rb && std::abs(off_axis - rb) > SPAresabs)
        return std::nullopt;
    const double half_chord = std::sqrt(std::max(0.0, rb * rb - off_axis * off_axis));
    at.triple_minus = *x0 - half_chord * SPAvector(model_y);
    at.triple_plus = *x0 + half_chord * SPAvector(model_y);
    at.main_left = plane_through_triple_line(*x0, at.main_left_point);
    at.main_right = plane_through_triple_line(*x0, at.main_right_point);
    at.branches = plane_through_triple_line(*x0, at.branches_point);
    if (is_zero(at.main_left.normal) || is_zero(at.main_right.normal) || is_zero(at.branches.normal))
        return std::nullopt;  // a seam point on the triple line leaves its plane undefined
    return at;
}

}  // namespace pipes
