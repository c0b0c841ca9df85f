/*
 * Builds an upright cone on the plane z = 0 and a cylindrical branch leaving it at an angle,
 * joined along one plane. place_cone_cylinder first derives the cone's lean and the joint plane
 * from the sizes, and refuses shapes that have none. build_cone_cylinder then skins each part
 * longer than needed, cuts it at that plane, adds the split lines and wraps it, giving the cone
 * first and the cylinder second. Both are made in one transaction, so a failure in the cylinder
 * also undoes the cone.
 */
#include "geometry/vector/vector_geometry.h"
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/branched_pipe_builders.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "pipes/sheet_slicing.h"
#include "platform/kernel/topology/body.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace pipes {

namespace {

struct ConeCylinderPlacement {
    double y0 = 0.0;
    double db = 0.0;
    double dt = 0.0;
    double tx = 0.0;
    double ty = 0.0;
    double angle_degrees = 0.0;
    SPAposition junction;   // J, where the branch axis meets the cone axis
    SPAposition top;        // T, the branch's top centre
    SPAunit_vector axis;    // u, along the branch towards T
    SPAunit_vector across;  // w, square to u in the x-z plane
    SPAvector side;         // v, the cone's generator on the -x side, upwards
    // The upper circle of the raw cone, before the joint plane trims it.
    double end_diameter = 0.0;
    double end_height = 0.0;
    SPAposition plane_point;
    SPAunit_vector plane_normal;
    double branch_reach = 0.0;  // |T - J|
};

// The cone touches the sphere of the branch's diameter about J, so cone
// and cylinder meet in a plane: the one through the points where their
// side lines cross in the x-z plane.
bool place_cone_cylinder(ConeCylinderPlacement& at)
{
    const double alpha = at.angle_degrees * degrees_to_radians;
    at.junction = SPAposition(0, 0, at.y0);
    // The top comes from tx and ty but the axis from the angle, so the caller must pass values
    // that agree: 45 degrees goes with tx = ty.
    at.top = SPAposition(at.tx, 0, at.y0 + at.ty);
    at.axis = SPAunit_vector(std::sin(alpha), 0, std::cos(alpha));
    at.across = SPAunit_vector(std::cos(alpha), 0, -std::sin(alpha));
    at.branch_reach = (at.top - at.junction).len();
    const SPAposition left_foot(-at.db / 2.0, 0, 0);
    const double to_junction = (at.junction - left_foot).len();
    // With the foot inside or on the sphere there is no tangent to lean the cone along, and the
    // arcsine below would leave its range.
    if (at.dt / 2.0 >= to_junction || at.y0 <= 0.0)
        return false;
    // The generator is the tangent from the left foot to the sphere, its lean measured from z.
    // With db = 100, y0 = 100 and dt = 60 the line to J leans 26.57 degrees, the tangent turns
    // back 15.56, and the cone leans 11.0 degrees inwards.
    const double towards_junction = std::atan2(at.db / 2.0, at.y0);
    const double tangent_turn = std::asin(at.dt / 2.0 / to_junction);
    const double lean = towards_junction - tangent_turn;
    at.side = SPAvector(std::sin(lean), 0, std::cos(lean));
    // Equal diameters make the generator vertical, so no height follows from the lean and twice y0
    // is taken. Otherwise the cone tapers to 0.1 dt or flares to 3 dt; numerator and side.x() then
    // share their sign, so the height is positive. In the example above it is 47 / tan(11.0
    // degrees), about 242.
    if (at.dt == at.db) {
        at.end_diameter = at.db;
        at.end_height = 2.0 * at.y0;
    } else {
        at.end_diameter = at.dt < at.db ? 0.1 * at.dt : 3.0 * at.dt;
        if (std::abs(at.side.x()) < 1e-12)
            return false;
        at.end_height = (at.db - at.end_diameter) / 2.0 * at.side.z() / at.side.x();
    }
    if (!(at.end_height > 0.0) || !std::isfinite(at.end_height))
        return false;
    const SPAvector right_side(-at.side.x(), 0, at.side.z());
    const SPAposition right_foot(at.db / 2.0, 0, 0);
    double s = 0.0;
    double r = 0.0;
    // Crosses the cone's left side line with the branch's side line on the -across side. The
    // parameter s runs along the cone line and gives the point; r is not used.
    if (solve_line_line_parameters(left_foot, at.side, at.top - (at.dt / 2.0) * at.across, -at.axis, s, r) == 0)
        return false;
    const SPAposition left_cross = left_foot + s * at.side;
    if (solve_line_line_parameters(right_foot, right_side, at.top + (at.dt / 2.0) * at.across, -at.axis, s, r) == 0)
        return false;
    const SPAposition right_cross = right_foot + s * right_side;
    const SPAunit_vector d = normalise(right_cross - left_cross);
    if (is_zero(d))
        return false;
    at.plane_point = right_cross;
    // This is d turned a quarter in the x-z plane, so the joint plane contains the y direction.
    // Crossings at equal height, d = (1, 0, 0), give the normal (0, 0, 1).
    at.plane_normal = SPAunit_vector(-d.z(), 0, d.x());
    return true;
}

// The first set flag is already the seam, so lines are added from the second on: flags at 0, 90
// and 270 give a seam at 0 and lines at 90 and 270. The callbacks supply the line ends because
// cone and cylinder place them differently.
void split_further_flags(BODY* sheet, const RoundSplitFlags& splits,
                         const std::function<SPAposition(double)>& bottom_at,
                         const std::function<SPAposition(double)>& top_at)
{
    bool seam_seen = false;
    for (int k = 0; k < 4; ++k) {
        if (!splits[static_cast<std::size_t>(k)])
            continue;
        if (!seam_seen) {
            seam_seen = true;
            continue;
        }
        const double theta = k * std::numbers::pi / 2.0;
        split_last_face_along_line(sheet, bottom_at(theta), top_at(theta));
    }
}

void build_cone_cylinder(const ConeCylinderPlacement& at, double t, const RoundSplitFlags& splits, int measure,
                         std::vector<pipe*>& pipes)
{
    const double seam = seam_angle_of_splits(splits);
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    const SPAposition origin(0, 0, 0);

    BODY* cone =
        skin_between_circles(coordinate_transf(origin, x, y), coordinate_transf(SPAposition(0, 0, at.end_height), x, y),
                             at.db, at.end_diameter, seam, false);
    if (cone == nullptr)
        fail_pipe_build("the cone could not be skinned");
    // The cut comes before the split lines, while the sheet is still one face; the split lines
    // work on the last face and rely on that.
    if (!slice_sheet_keep_face(cone, at.plane_point, at.plane_normal, SPAposition(-at.db / 2.0, 0, 0)) ||
        face_count(cone) != 1)
        fail_pipe_build("the cone could not be cut by the joint plane");
    const double split_height = at.y0 + at.dt / 2.0;
    // The cone's radius at the height of the sphere's top, so the split line's upper end lies on
    // the surface: 50 - 130 * tan(11.0 degrees) is about 24.7 in the example above.
    const double radius_there = at.db / 2.0 - split_height * at.side.x() / at.side.z();
    split_further_flags(
        cone, splits, [&](double a) { return SPAposition(at.db / 2.0 * std::cos(a), at.db / 2.0 * std::sin(a), 0); },
        [&](double a) { return SPAposition(radius_there * std::cos(a), radius_there * std::sin(a), split_height); });
    const int cone_side = thicken_side_for_measure(cone, measure, origin, SPAposition(0, 0, 1));
    pipes.push_back(wrap_sheet_into_pipe(cone, t, cone_side));

    // The raw cylinder runs three branch diameters past J so that the joint plane has material to
    // cut through.
    const SPAposition start = at.top - (at.branch_reach + 3.0 * at.dt) * at.axis;
    BODY* cylinder = skin_between_circles(coordinate_transf(start, at.across, y),
                                          coordinate_transf(at.top, at.across, y), at.dt, at.dt, seam, false);
    if (cylinder == nullptr)
        fail_pipe_build("the cylinder could not be skinned");
    // The branch lies across the joint plane from the cone, hence the reversed normal and a point
    // on the top rim.
    if (!slice_sheet_keep_face(cylinder, at.plane_point, normalise(-at.plane_normal),
                               at.top - (at.dt / 2.0) * at.across) ||
        face_count(cylinder) != 1)
        fail_pipe_build("the cylinder could not be cut by the joint plane");
    const SPAposition axis_start = at.top - (at.branch_reach + at.dt / 2.0) * at.axis;
    // Uses the same directions as the skin's frames, so an angle here matches the seam angle on
    // the cylinder.
    auto rim = [&](double a) { return (at.dt / 2.0) * (std::cos(a) * at.across + std::sin(a) * y); };
    split_further_flags(
        cylinder, splits, [&](double a) { return axis_start + rim(a); }, [&](double a) { return at.top + rim(a); });
    const int cylinder_side = thicken_side_for_measure(cylinder, measure, axis_start, at.top);
    pipes.push_back(wrap_sheet_into_pipe(cylinder, t, cylinder_side));
}

void add_cone_cylinder_dimensions(const ConeCylinderPlacement& at)
{
    PipeDimensions dims(at.db);
    const double g = dims.offset();
    const SPAposition origin(0, 0, 0);
    const DimensionPlanePoints upright{origin, SPAposition(1, 0, 0), SPAposition(0, 0, 1)};
    const SPAposition& j = at.junction;
    const SPAposition& top = at.top;
    dims.distance_in_plane(origin, j, SPAposition(at.tx + at.dt / 2.0 + g, 0, 0), 1, upright);
    dims.distance_in_plane(j, top, SPAposition(at.tx + at.dt / 2.0 + g, 0, 0), 1, upright);
    if (at.tx != 0.0)
        dims.distance_in_plane(j, top, SPAposition(0, 0, at.y0 + at.ty + at.dt / 2.0 + g), 0, upright);
    dims.distance_in_plane(SPAposition(-at.db / 2.0, 0, 0), SPAposition(at.db / 2.0, 0, 0), SPAposition(0, 0, -g), 0,
                           upright);
    // Measured in the branch's own plane, since the tilted diameter spans just dt * cos(angle)
    // horizontally: 42.4 of 60 at 45 degrees.
    dims.distance_in_plane(top + (at.dt / 2.0) * at.across, top - (at.dt / 2.0) * at.across, top + g * at.axis, 0,
                           {top, top + at.across, top + at.axis});
    if (at.angle_degrees != 0.0)
        dims.angle({top - (at.branch_reach + at.dt / 2.0) * at.axis, top},
                   {origin, SPAposition(0, 0, at.y0 + at.dt / 2.0)}, SPAposition(0, 0, at.y0 + at.ty + at.dt + g), 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObjectConeCylinder(double y0, double db, double dt, double t, double angle, double tx, double ty,
                                  const RoundSplitFlags& splits, int measure)
{
    // A thickness of 0 is accepted and leaves both parts as sheets; y0 is checked for being
    // positive in place_cone_cylinder.
    if (!finite_values({y0, t, angle, tx, ty}) || !sizes_at_least_smallest({db, dt}) || t < 0.0 || measure < 0 ||
        measure > 2 || !wall_fits_inside(std::min(db, dt) / 2.0, t, measure))
        return false;
    ConeCylinderPlacement at;
    at.y0 = y0;
    at.db = db;
    at.dt = dt;
    at.tx = tx;
    at.ty = ty;
    at.angle_degrees = angle;
    if (!place_cone_cylinder(at))
        return false;
    return run_pipe_build([&](std::vector<pipe*>& pipes) { build_cone_cylinder(at, t, splits, measure, pipes); },
                          [&](const std::vector<pipe*>&) { add_cone_cylinder_dimensions(at); });
}

}  // namespace pipes
