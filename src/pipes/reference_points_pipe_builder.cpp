#include "pipes/reference_points_pipe_builder.h"

#include "geometry/vector/vector_geometry.h"
#include "model/objects/mapping_attribs.h"
#include "model/operations/create_operations.h"
#include "pipes/builder_frame.h"
#include "pipes/mitred_pipe_pieces.h"
#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/modeling/sweep_options.h"
#include "platform/kernel/modeling/sweeping.h"
#include "platform/kernel/ops/cylinder_band.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>
#include <numbers>

namespace pipes {

std::optional<int> first_point_with_missing_reference(const ReferencePointRows& rows)
{
    if (rows.count < 2 || rows.count > most_reference_points)
        return std::nullopt;
    for (int i = 0; i < rows.count; ++i) {
        const int r = rows.references[static_cast<std::size_t>(i)];
        if (r < 0 || r >= rows.count)
            return i;
    }
    return std::nullopt;
}

bool reference_rows_usable(const ReferencePointRows& rows)
{
    return rows.count >= 2 && rows.count <= most_reference_points && !first_point_with_missing_reference(rows);
}

std::vector<SPAposition> absolute_reference_points(const ReferencePointRows& rows)
{
    std::vector<SPAposition> points;
    if (!reference_rows_usable(rows))
        return points;
    points.reserve(static_cast<std::size_t>(rows.count));
    for (int i = 0; i < rows.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int r = rows.references[at];
        const SPAposition base = r < i ? points[static_cast<std::size_t>(r)] : SPAposition(0, 0, 0);
        points.push_back(base + SPAvector(rows.coordinates[0][at], rows.coordinates[1][at], rows.coordinates[2][at]));
    }
    return points;
}

double reference_pipe_outer_radius(double d, double t, int measure)
{
    if (measure == 1)
        return (d + t) / 2.0;
    if (measure == 2)
        return d / 2.0 + t;
    return d / 2.0;
}

namespace {

bool finite_rows(const ReferencePointRows& rows)
{
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < rows.count; ++i)
            if (!std::isfinite(rows.coordinates[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)]))
                return false;
    return true;
}

// The polyline as a wire body of one straight edge per leg; raises when a
// leg has no length.
BODY* make_path_wire(const std::vector<SPAposition>& points)
{
    std::vector<EDGE*> legs;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        EDGE* leg = nullptr;
        if ((points[i + 1] - points[i]).len() < SPAresabs || !api_mk_ed_line(points[i], points[i + 1], leg).ok() ||
            leg == nullptr) {
            for (EDGE* e : legs)
                (void)api_del_entity(e);
            fail_pipe_build("two consecutive points coincide");
        }
        legs.push_back(leg);
    }
    BODY* wire = nullptr;
    if (!api_make_ewire(static_cast<int>(legs.size()), legs.data(), wire).ok() || wire == nullptr) {
        for (EDGE* e : legs)
            (void)api_del_entity(e);
        fail_pipe_build("the path could not be made into a wire");
    }
    return wire;
}

// The profile's frame at the first point, its z axis along the first leg:
// the x axis is the horizontal direction of the leg tipped down by the
// complement of the leg's elevation, the y axis stays horizontal.
SPAtransf profile_frame(const SPAposition& p0, const SPAposition& p1)
{
    const SPAvector flat(p1.x() - p0.x(), p1.y() - p0.y(), 0.0);
    const double h = flat.len();
    const SPAunit_vector u = h < SPAresabs ? SPAunit_vector(1, 0, 0) : normalise(flat);
    const SPAunit_vector v(-u.y(), u.x(), 0.0);
    const double e = std::atan2(p1.z() - p0.z(), h);
    const SPAunit_vector z(0, 0, 1);
    const SPAunit_vector x = normalise(std::sin(e) * u - std::cos(e) * z);
    return coordinate_transf(p0, x, v);
}

BODY* make_profile_wire(const SPAtransf& frame, double r)
{
    EDGE* circle = nullptr;
    if (!api_curve_arc_3pt(SPAposition(-r, 0, 0) * frame, SPAposition(0, r, 0) * frame, SPAposition(r, 0, 0) * frame,
                           true, circle)
             .ok() ||
        circle == nullptr)
        fail_pipe_build("the profile circle could not be made");
    BODY* wire = nullptr;
    if (!api_make_ewire(1, &circle, wire).ok() || wire == nullptr) {
        (void)api_del_entity(circle);
        fail_pipe_build("the profile circle could not be made into a wire");
    }
    return wire;
}

// The side that puts the metal towards the axis: the normal of the face
// through the profile's start point, compared with the first leg's axis.
int side_towards_axis(BODY* sheet, const SPAposition& start, const SPAposition& axis_point, const SPAvector& axis)
{
    ENTITY_LIST faces;
    if (!api_get_faces(sheet, faces).ok())
        return thicken_sides::both_sides;
    const SPAtransf owner = get_owner_body_transf(sheet);
    const SPAposition local = start * owner.inverse();
    FACE* holding = nullptr;
    for (ENTITY* e : faces) {
        auto* face = static_cast<FACE*>(e);
        if (face->geometry() != nullptr && face->geometry()->equation().test_point_tol(local, 1e-6))
            holding = face;
    }
    if (holding == nullptr)
        return thicken_sides::both_sides;
    const surface& s = holding->geometry()->equation();
    SPAposition foot;
    SPApar_pos uv;
    s.point_perp(local, foot, uv);
    SPAunit_vector n = s.eval_normal(uv);
    if (holding->sense() == REVERSED)
        n = normalise(-n);
    const SPAposition p = foot * owner;
    const SPAvector normal = SPAvector(n.x(), n.y(), n.z()) * owner;
    double t = 0.0;
    double u = 0.0;
    solve_line_line_parameters(p, normal, axis_point, axis, t, u);
    const SPAposition closest = p + normal * t;
    return (closest - (p + normal)).len() > (closest - p).len() ? thicken_sides::against_normal
                                                                 : thicken_sides::along_normal;
}

// Any unit vector square to the axis, for a piece's seam.
SPAunit_vector square_to_axis(const SPAunit_vector& axis)
{
    const SPAvector helper = std::abs(axis.z()) < 0.9 ? SPAvector(0, 0, 1) : SPAvector(1, 0, 0);
    return normalise(SPAvector(axis) * helper);
}

// The straight tube of two points: the profile circle swept along the one
// leg, starting square to it in the profile frame.
BODY* swept_straight_sheet(const std::vector<SPAposition>& points, const SPAtransf& frame, double r)
{
    BODY* path = make_path_wire(points);
    BODY* profile = nullptr;
    try {
        profile = make_profile_wire(frame, r);
    } catch (...) {
        (void)api_del_entity(path);
        throw;
    }
    sweep_options options;
    options.set_simplify(false);
    options.set_solid(false);
    BODY* sheet = nullptr;
    const outcome swept = api_sweep_with_options(profile, path, &options, sheet);
    (void)api_del_entity(path);
    if (!swept.ok() || sheet == nullptr) {
        (void)api_del_entity(profile);
        fail_pipe_build("the circle could not be swept along the points: " + swept.message());
    }
    return sheet;
}

struct LegSheet {
    BODY* sheet;
    SPAposition axis_a;
    SPAposition axis_b;
};

// The legs of a bent polyline, each the tube of its own axis between the
// planes that halve the turns at its ends (a free end is square to its
// leg), so neighbouring legs meet in mitres. The kernel's sweep would round
// the corners into blends instead. Each leg's face is made directly on its
// cylinder between the two rims: cutting a longer tube at the planes gives
// the same face at many times the cost.
std::vector<LegSheet> mitred_leg_sheets(const std::vector<SPAposition>& points, const SPAtransf& frame, double r)
{
    const std::vector<JointEllipse> joints = mitre_joints_of_centre_line(points, r);
    const std::size_t last = points.size() - 1;
    std::vector<LegSheet> legs;
    for (std::size_t i = 0; i < last; ++i) {
        const SPAunit_vector axis = normalise(points[i + 1] - points[i]);
        const CylinderCut low = i == 0 ? CylinderCut{points[0], axis} : CylinderCut{joints[i - 1].centre, joints[i - 1].normal};
        const CylinderCut high =
            i + 1 == last ? CylinderCut{points[last], axis} : CylinderCut{joints[i].centre, joints[i].normal};
        const SPAunit_vector seam = i == 0 ? normalise(SPAvector(1, 0, 0) * frame) : square_to_axis(axis);
        BODY* sheet = nullptr;
        const outcome made = api_cylinder_sheet_between_planes(points[i], axis, r, low, high, seam, sheet);
        if (!made.ok() || sheet == nullptr) {
            for (const LegSheet& leg : legs)
                (void)api_del_entity(leg.sheet);
            fail_pipe_build("a leg of the pipe could not be made: " + made.message());
        }
        legs.push_back({sheet, points[i], points[i + 1]});
    }
    return legs;
}

}  // namespace

bool CreatePipeObject13(const ReferencePointRows& rows, double d, double t, int measure)
{
    if (!reference_rows_usable(rows) || !finite_rows(rows) || !finite_values({d, t}) ||
        !sizes_at_least_smallest({d}) || t < 0.0 || measure < 0 || measure > 2)
        return false;
    const double r = reference_pipe_outer_radius(d, t, measure);
    if (!(t < r))
        return false;
    const std::vector<SPAposition> points = absolute_reference_points(rows);
    if (points.size() > 2 && !mitre_pieces_fit(points, r))
        return false;
    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            const SPAtransf frame = profile_frame(points[0], points[1]);
            const SPAposition start = SPAposition(r, 0, 0) * frame;
            if (points.size() == 2) {
                BODY* sheet = swept_straight_sheet(points, frame, r);
                const int side = side_towards_axis(sheet, start, points[0], points[1] - points[0]);
                pipes.push_back(wrap_sheet_into_pipe(sheet, t, side));
                return;
            }
            // Each leg grows its wall along its own radii, towards its own
            // axis; the legs stay side by side as lumps of the pipe's one
            // body.
            const std::vector<LegSheet> legs = mitred_leg_sheets(points, frame, r);
            const int side = mitred_piece_thicken_side(legs.front().sheet, legs.front().axis_a, legs.front().axis_b);
            BODY* body = nullptr;
            for (const LegSheet& leg : legs) {
                const int leg_side = mitred_piece_thicken_side(leg.sheet, leg.axis_a, leg.axis_b);
                if (t >= 1e-8 && !thicken_sheet(leg.sheet, t, leg_side))
                    fail_pipe_build("a leg of the pipe could not be thickened");
                if (body == nullptr)
                    body = leg.sheet;
                else
                    join_piece_as_lumps(body, leg.sheet);
            }
            pipe* made = nullptr;
            if (!api_qvl_create_pipe(&made).ok() || made == nullptr)
                fail_pipe_build("the pipe could not be created");
            entitymap* map = nullptr;
            if (!api_qvl_create_entitymap(&map, body, made).ok())
                fail_pipe_build("the pipe body could not be mapped to its pipe");
            made->set_Body(body);
            made->set_ThickenSide(side);
            made->set_Thickness(t < 1e-8 ? 0.0 : t);
            pipes.push_back(made);
        },
        nullptr);
}

}  // namespace pipes
