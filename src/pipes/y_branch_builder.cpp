/*
 * Builds a Y-shaped pipe from two conical branches and a cylindrical main, as three separate
 * pipes. The entry function checks the values, then hands run_pipe_build one callback for geometry
 * and one for dimensions. The first computes the layout and, for each component, skins a sheet
 * between two circles, trims it at two joint planes, splits it where further flags ask and wraps
 * it with a thickness. Both callbacks share the layout, and the dimension one dereferences it, so
 * the geometry must have run first.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "options/units_in_force.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "pipes/sheet_slicing.h"
#include "pipes/y_branch_layout.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace pipes {

namespace {

// One of the three components: its reference circle (the base circle of the
// main, the end circle of a branch) in its frame, and its axis.
struct YComponent {
    // Angles on the circle start at x_axis and grow towards y_axis; seams, split points and keep
    // points all rely on this one convention.
    SPAposition centre;
    SPAunit_vector x_axis;
    SPAunit_vector y_axis;
    double diameter = 0.0;
    // Two points that fix the axis line, passed to thicken_side_for_measure when the wall's side
    // is chosen.
    SPAposition axis_a;
    SPAposition axis_b;
};

double angle_in_frame(const YComponent& c, const SPAposition& p)
{
    const SPAvector d = p - c.centre;
    // An offset of the point along the circle's normal drops out of both products, so points off
    // the circle's plane work too. A point straight against y_axis gives -pi/2, which becomes 3
    // pi/2.
    double a = std::atan2(d % c.y_axis, d % c.x_axis);
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    return a;
}

SPAposition circle_point(const YComponent& c, double angle)
{
    return c.centre + (c.diameter / 2.0) * (std::cos(angle) * c.x_axis + std::sin(angle) * c.y_axis);
}

// The triple point on the side of the frame's y axis (quarter 1) or
// against it (quarter 3).
SPAposition triple_point_of_quarter(const YBranchLayout& at, const YComponent& c, int quarter)
{
    // The frames of the three components need not agree on which triple point lies towards y, so
    // it is tested for each. With triple_plus against the y axis, quarter 1 gets triple_minus and
    // quarter 3 gets triple_plus.
    const bool plus_on_y = ((at.triple_plus - c.centre) % c.y_axis) > 0.0;
    return (quarter == 1) == plus_on_y ? at.triple_plus : at.triple_minus;
}

// The seam: 0 or pi for Split_0 or Split_180, the angle of the triple
// point on that side for Split_90 or Split_270.
double seam_of(const YBranchLayout& at, const YComponent& c, const RoundSplitFlags& splits)
{
    // The first set flag wins and later ones are left to split_at_further_flags. Flags 1 and 3
    // together put the seam at quarter 1's triple point; no flag at all puts it at angle 0.
    for (int k = 0; k < 4; ++k) {
        if (!splits[static_cast<std::size_t>(k)])
            continue;
        if (k % 2 == 0)
            return k * std::numbers::pi / 2.0;
        return angle_in_frame(c, triple_point_of_quarter(at, c, k));
    }
    return 0.0;
}

void split_at_further_flags(BODY* sheet, const YBranchLayout& at, const YComponent& c, const RoundSplitFlags& splits)
{
    bool seam_seen = false;
    for (int k = 0; k < 4; ++k) {
        if (!splits[static_cast<std::size_t>(k)])
            continue;
        // The first set flag is already the seam, so it is passed over. This loop must visit the
        // flags in the same order as seam_of: with flags 0 and 2 set, the seam is at 0 and the
        // only split goes through the point at pi.
        if (!seam_seen) {
            seam_seen = true;
            continue;
        }
        const SPAposition at_point =
            k % 2 == 0 ? circle_point(c, k * std::numbers::pi / 2.0) : triple_point_of_quarter(at, c, k);
        (void)split_face_along_ruling(sheet, at_point);
    }
}

YComponent branch_component(const YBranchCone& cone, const SPAposition& junction)
{
    return {cone.end_centre, cone.x_axis, cone.y_axis, cone.end_diameter, junction, cone.end_centre};
}

// How far along the branch axis, from its end, the cone must run to cross
// its cut planes.
double branch_length(const YBranchCone& cone, const YBranchLayout& at)
{
    // The branch is measured backwards from its end, against its axis. The farthest of the three
    // distances decides: 50, 80 and 65 give 80, so the cone reaches the deepest joint point.
    const SPAvector down = -SPAvector(cone.axis);
    return std::max({cone.tangency_distance, (at.triple_centre - cone.end_centre) % down,
                     (at.branches_point - cone.end_centre) % down});
}

// The sheet pointer is passed by reference and may be replaced by the cut. The keep point picks
// the part that survives, so it must lie on that side of the plane.
void trim(BODY*& sheet, const YBranchCutPlane& plane, const SPAposition& keep, const char* what)
{
    if (!slice_sheet_keep_face(sheet, plane.point, plane.normal, keep))
        fail_pipe_build(std::string("the ") + what + " could not be cut at its joint plane");
}

// The product is the cross product, which vanishes for equal and for opposite directions alike.
bool parallel(const SPAunit_vector& a, const SPAunit_vector& b) { return is_zero(a * b); }

BODY* branch_sheet(const YBranchLayout& at, const YBranchCone& cone, const RoundSplitFlags& splits,
                   const YBranchCutPlane& first, bool skip_first_when_square, const YBranchCutPlane& second)
{
    const YComponent c = branch_component(cone, at.junction);
    const double seam = seam_of(at, c, splits);
    const double length = branch_length(cone, at);
    const SPAtransf end_frame = coordinate_transf(cone.end_centre, cone.x_axis, cone.y_axis);
    // The far circle sits one branch length back along the axis, in the same orientation as the
    // end circle, so that one seam angle fits both.
    const SPAtransf far_frame =
        coordinate_transf(cone.end_centre - length * SPAvector(cone.axis), cone.x_axis, cone.y_axis);
    // The radius changes by length times the tangent on each side, hence the factor 2. An end
    // diameter of 60, a length of 100 and a tangent of 0.1 give a far diameter of 80.
    BODY* sheet = skin_between_circles(end_frame, far_frame, cone.end_diameter,
                                       cone.end_diameter + 2.0 * length * std::tan(cone.half_angle), seam, false);
    if (sheet == nullptr)
        fail_pipe_build("a branch could not be skinned");
    // A point on the end circle, which is the part of the branch that both cuts must leave in
    // place.
    const SPAposition keep = circle_point(c, seam);
    // A normal parallel to the axis means that the plane stands square to the branch. Only the
    // first plane can be skipped for this; the second is cut in every case.
    if (!(skip_first_when_square && parallel(first.normal, cone.axis)))
        trim(sheet, first, keep, "branch");
    trim(sheet, second, keep, "branch");
    // Splitting follows the trims because each trim keeps what it finds at one point; a sheet
    // divided earlier could lose its other faces.
    split_at_further_flags(sheet, at, c, splits);
    return sheet;
}

void build_y_branch(const YBranchLayout& at, double t, const RoundSplitFlags& splits, int measure,
                    std::vector<pipe*>& pipes)
{
    // Each joint plane serves both of its neighbours: the branches plane cuts left and right,
    // main_left cuts the left branch and the trunk, main_right the right branch and the trunk.
    // Changing a plane for one sheet alone would open the joint.
    BODY* left = branch_sheet(at, at.left, splits, at.branches, true, at.main_left);
    BODY* right = branch_sheet(at, at.right, splits, at.main_right, true, at.branches);

    const YComponent main{SPAposition(0, 0, 0), SPAunit_vector(1, 0, 0), SPAunit_vector(0, 1, 0),
                          2.0 * at.main_radius, SPAposition(0, 0, 0),    SPAposition(0, 0, 1)};
    const double seam = seam_of(at, main, splits);
    const double height = (at.triple_centre - SPAposition(0, 0, 0)).len();
    BODY* trunk = skin_between_circles(coordinate_transf(main.centre, main.x_axis, main.y_axis),
                                       coordinate_transf(SPAposition(0, 0, height), main.x_axis, main.y_axis),
                                       main.diameter, main.diameter, seam, false);
    if (trunk == nullptr)
        fail_pipe_build("the main pipe could not be skinned");
    // The base circle must survive, so the point to keep is taken there, at the seam.
    const SPAposition keep = circle_point(main, seam);
    trim(trunk, at.main_left, keep, "main pipe");
    trim(trunk, at.main_right, keep, "main pipe");
    split_at_further_flags(trunk, at, main, splits);

    const YComponent left_c = branch_component(at.left, at.junction);
    const YComponent right_c = branch_component(at.right, at.junction);
    // Each sheet gets a side from its own axis, since the same side value need not point the same
    // way on three separately skinned sheets.
    const int left_side = thicken_side_for_measure(left, measure, left_c.axis_a, left_c.axis_b);
    const int right_side = thicken_side_for_measure(right, measure, right_c.axis_a, right_c.axis_b);
    const int main_side = thicken_side_for_measure(trunk, measure, main.axis_a, main.axis_b);
    // The pipes are listed as left, right, main.
    pipes.push_back(wrap_sheet_into_pipe(left, t, left_side, true));
    pipes.push_back(wrap_sheet_into_pipe(right, t, right_side, true));
    pipes.push_back(wrap_sheet_into_pipe(trunk, t, main_side, true));
}

void add_y_branch_dimensions(const YBranchLayout& at, double t)
{
    // The spacing is twice the designer's contour offset whatever the
    // pipe's size: the base length that makes the shared offset that.
    PipeDimensions dims(options::units_in_force() != 0 ? 100.0 : 4.0, 2.0);
    const double doff = dims.offset();
    const SPAposition origin(0, 0, 0);
    const YBranchCone& l = at.left;
    const YBranchCone& r = at.right;
    const double left_extent = std::max((l.end_centre + (l.end_diameter / 2.0) * l.x_axis).x(),
                                        (l.end_centre - (l.end_diameter / 2.0) * l.x_axis).x());
    // Both ends of the rim's diameter are compared, because the branch's x axis may point either
    // way along x.
    const double right_extent = std::max((r.end_centre + (r.end_diameter / 2.0) * r.x_axis).x(),
                                         (r.end_centre - (r.end_diameter / 2.0) * r.x_axis).x());
    const double top = std::max({l.inner_rim.z(), r.inner_rim.z(), at.branches_point.z()});
    const double rb = at.main_radius;
    const int xz = 2;
    // Dimension lines are staggered in whole offsets so that they do not fall on one another: the
    // junction height stands one offset to the right, the right end's height two.
    dims.distance(origin, l.end_centre, SPAposition(left_extent - doff, 0, 0), 1, xz);
    dims.distance(origin, at.junction, SPAposition(right_extent + doff, 0, 0), 1, xz);
    dims.distance(origin, r.end_centre, SPAposition(right_extent + 2.0 * doff, 0, 0), 1, xz);
    dims.distance(origin, l.end_centre, SPAposition(0, 0, top + doff), 0, xz);
    dims.distance(origin, r.end_centre, SPAposition(0, 0, top + doff), 0, xz);
    // The wall is measured at the base from the outer radius inwards: a radius of 50 and a
    // thickness of 3 span x = -50 to -47. The full diameter goes one offset further down.
    dims.distance(SPAposition(-rb, 0, 0), SPAposition(-(rb - t), 0, 0), SPAposition(0, 0, -doff), 0, xz);
    dims.distance(SPAposition(-rb, 0, 0), SPAposition(rb, 0, 0), SPAposition(0, 0, -2.0 * doff), 0, xz);
    dims.distance(l.inner_rim, l.outer_rim, l.end_centre + (3.0 * doff) * l.axis, 2, xz);
    dims.distance(r.inner_rim, r.outer_rim, r.end_centre + (4.0 * doff) * r.axis, 2, xz);
    dims.finish();
}

}  // namespace

bool CreatePipeObject11(double diameter_bottom, double height_centre, double diameter_left, double height_left,
                        double distance_left, double diameter_right, double height_right, double distance_right,
                        double t, const RoundSplitFlags& splits, int measure)
{
    // The wall has to fit the narrowest opening, so diameters of 100, 60 and 40 test it against a
    // radius of 20. Bad values are refused here, before any build starts.
    if (!finite_values({height_centre, height_left, distance_left, height_right, distance_right, t}) ||
        !sizes_at_least_smallest({diameter_bottom, diameter_left, diameter_right}) || t < 0.0 || measure < 0 ||
        measure > 2 || !wall_fits_inside(std::min({diameter_bottom, diameter_left, diameter_right}) / 2.0, t, measure))
        return false;
    // Declared outside the callbacks so that the layout outlives the geometry step and the
    // dimensions use the very values that were built.
    std::optional<YBranchLayout> layout;
    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            layout = lay_out_y_branch(diameter_bottom, height_centre, diameter_left, height_left, distance_left,
                                      diameter_right, height_right, distance_right);
            // Raised rather than returned, because only a failure raised inside the build reaches
            // run_pipe_build.
            if (!layout)
                fail_pipe_build("the Y-branch's pipes do not meet in planes for these values");
            build_y_branch(*layout, t, splits, measure, pipes);
        },
        [&](const std::vector<pipe*>&) { add_y_branch_dimensions(*layout, t); });
}

}  // namespace pipes
