/*
 * Works out positions and distances around a bend from its cross-section: the sheet's tangent
 * points are turned about the bend's centre, and lines in that section are then intersected. For
 * an offset line the section is first read from the model into a plain struct, and the placement
 * then works from that struct and the request alone. The settings profile repeats the construction
 * in its own xy plane from numbers. The functions that return a bool fill their output only on
 * success.
 */
#include "features/bend_placement_geometry.h"

#include "features/flange_bend_feature.h"
#include "geometry/vector/vector_geometry.h"
#include "model/objects/bend_info_attribs.h"
#include "model/objects/bend_object.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/transform.h"

#include <cmath>
#include <numbers>

namespace {

// One tolerance serves angles in radians, the 180 degree die test and lengths, so a change moves
// all three.
constexpr double bend_angle_snap = 1e-8;

bool angle_near(double a, double b) { return std::abs(a - b) < bend_angle_snap; }

// Strictly inside (lo, hi): an angle at a bound is not inside.
bool angle_between(double a, double lo, double hi) { return a > lo + bend_angle_snap && a < hi - bend_angle_snap; }

// Between vectors % is the dot product and * the cross product; the direction formulas below
// depend on it.
double vector_length(const SPAvector& v) { return std::sqrt(v % v); }

SPAunit_vector turned_about(const SPAvector& v, double angle, const SPAvector& axis)
{
    return normalise(v * rotate_transf(angle, axis));
}

// Where two coplanar lines meet (the first line's closest point for lines
// that miss each other).
SPAposition meeting_point(const SPAposition& p, const SPAvector& u, const SPAposition& q, const SPAvector& v)
{
    double t = 0.0, s = 0.0;
    SPAposition first, second;
    find_closest_points_of_lines(p, normalise(u), q, normalise(v), t, first, s, second);
    return first;
}

// |to - from|, negative when it points more than a quarter turn away from
// the direction.
double signed_length(const SPAposition& from, const SPAposition& to, const SPAvector& direction)
{
    const SPAvector d = to - from;
    const double length = vector_length(d);
    // Only the sign comes from the dot product; the size is the full distance, not the projection.
    // From (0,0,0) to (3,4,0) with direction -x the result is -5.
    if (length > bend_angle_snap && d % direction < 0.0)
        return -length;
    return length;
}

// An outline edge's start in the outline's space (through its body's own
// transform), where the bend's references lie.
SPAposition edge_start_through_body(EDGE* edge, const BODY* body)
{
    // Without a body or a transform the vertex position is used as it stands.
    SPAposition p = edge->start()->position();
    if (body != nullptr && body->transform() != nullptr)
        p = p * body->transform()->transform();
    return p;
}

}  // namespace

bool get_flange_direction_after_bend(const bend_object* bend, SPAunit_vector& direction)
{
    if (bend == nullptr)
        return false;
    const SPAtransf to_model = bend->get_ReferenceToModelTransf();
    const SPAvector u = normalise(bend->flat_object::get_AxisPosition() - bend->get_OriginPosition()) * to_model;
    const SPAvector z = SPAvector(0.0, 0.0, 1.0) * to_model;
    // n lies in the sheet, square to the bend line: a bend line along y gives n = x. The turning
    // axis n * z is then -y, so +90 degrees takes x to +z, and the negated angle takes it to -z.
    const SPAunit_vector n = normalise(u * z);
    const bool normal_z = is_equal(bend->get_BendDirection(), SPAvector(0.0, 0.0, 1.0));
    const double angle = normal_z ? bend->get_AngleRadians() : -bend->get_AngleRadians();
    direction = turned_about(n, angle, normalise(n * z));
    return true;
}

bool read_bend_cross_section(const OffsetLineBendRequest& request, BendCrossSection& section)
{
    if (request.source == nullptr)
        return false;
    bend_object* bend = request.source->get_BendObject();
    if (bend == nullptr)
        return false;
    BODY* outline = bend->get_Body1D();
    if (outline == nullptr)
        return false;
    ENTITY_LIST edges;
    // The edges are picked by position below, so an outline of any other size is refused rather
    // than misread.
    if (!api_get_edges(outline, edges).ok() || edges.count() != 4)
        return false;
    BendCrossSection read;
    read.origin_reference = bend->get_OriginPosition();
    read.axis_reference = bend->flat_object::get_AxisPosition();
    read.reference_to_model = bend->get_ReferenceToModelTransf();
    read.outline_start = edge_start_through_body(static_cast<EDGE*>(edges[0]), outline);
    read.line_foot_start = edge_start_through_body(static_cast<EDGE*>(edges[1]), outline);
    read.line_foot_end = edge_start_through_body(static_cast<EDGE*>(edges[2]), outline);
    // Only the outline's start moves to model space; the two feet stay in reference space, where
    // they are later projected onto the bend line.
    read.outline_start = read.outline_start * read.reference_to_model;
    smpart* part = bend->get_Part();
    read.thickness = part != nullptr ? part->get_Thickness() : 0.0;
    read.inner_radius = bend->get_InnerRadius();
    read.angle_degrees = bend->get_Angle();
    read.normal_z = is_equal(bend->get_BendDirection(), SPAvector(0.0, 0.0, 1.0));
    read.material_below_plane = request.material_below_plane;
    // The feature's own designer data goes before the part's. With neither, die_width stays empty
    // and no die distance is worked out.
    const bendinfo_designer* designer = find_bendinfo_designer(request.source);
    if (designer == nullptr && part != nullptr)
        designer = find_bendinfo_designer(part);
    if (designer != nullptr)
        read.die_width = designer->get_DieWidth();
    section = read;
    return true;
}

bool place_offset_line_bend_xy(const OffsetLineBendRequest& request, OffsetLinePlacement& placement)
{
    BendCrossSection section;
    if (!read_bend_cross_section(request, section))
        return false;
    return place_offset_line_in_section(section, request, placement);
}

bool place_offset_line_in_section(const BendCrossSection& section, const OffsetLineBendRequest& request,
                                  OffsetLinePlacement& placement)
{
    const double pi = std::numbers::pi;
    const int mode = request.direction_mode;
    if (mode < 0 || mode > 2)
        return false;
    // A source reference replaces the reference kind, so the kind is checked only when it will be
    // used.
    const bool from_source = request.source_reference.has_value();
    if (!from_source && (request.reference_kind < 0 || request.reference_kind > 2))
        return false;
    if ((request.reference_face != 0 && request.reference_face != 1) ||
        (request.line_face != 0 && request.line_face != 1))
        return false;
    const double s = section.thickness;
    const double r = section.inner_radius;
    const double a = section.angle_degrees * pi / 180.0;
    const double abs_a = std::abs(a);
    if (mode == 0 && (angle_near(abs_a, pi / 2) || angle_near(abs_a, 3 * pi / 2)))
        return false;  // measuring across the flat along a flange that stands on it
    if (mode == 1 && (angle_near(abs_a, 0.0) || angle_near(abs_a, pi) || angle_near(abs_a, 2 * pi)))
        return false;  // measuring along the sheet normal of a flange lying flat

    // The cross-section at the bend line's start.
    const SPAposition p = section.origin_reference;
    const SPAunit_vector d = normalise(section.axis_reference - p);
    // Projecting the feet puts the section exactly on the bend line; their distance later sets the
    // placed line's length.
    const SPAposition h1 = project_point_to_line(section.line_foot_start, p, d);
    const SPAposition h2 = project_point_to_line(section.line_foot_end, p, d);
    const SPAtransf& to_model = section.reference_to_model;
    const SPAunit_vector d_model = normalise(SPAvector(d) * to_model);
    const SPAunit_vector z_model = normalise(SPAvector(0.0, 0.0, 1.0) * to_model);
    SPAunit_vector w = normalise(d_model * z_model);
    SPAunit_vector e = z_model;
    SPAunit_vector across = normalise(w * z_model);

    SPAposition upper, lower;
    // The bend line lies on the upper face when the material is below the plane, otherwise on the
    // lower one.
    if (section.material_below_plane) {
        upper = h1 * to_model;
        lower = upper - s * z_model;
    } else {
        lower = h1 * to_model;
        upper = lower + s * z_model;
    }
    int reference_face = request.reference_face;
    int line_face = request.line_face;
    SPAposition centre;
    double turn = a;
    // The centre is one inner radius off the inner face. For a bend away from +z that is the lower
    // face, so the face choices are swapped and 0 means the inner face in both cases.
    if (section.normal_z) {
        centre = upper + r * z_model;
    } else {
        reference_face = 1 - reference_face;
        line_face = 1 - line_face;
        centre = lower - r * z_model;
        turn = -a;
        e = normalise(-z_model);
    }
    // With thickness 2, inner radius 3, 90 degrees and the lower face at height 0, the upper face
    // is at 2 and the centre at 5. For w = x the tangent points become (3,0,5) on the upper face
    // and (5,0,5) on the lower, and k is +z.
    const SPAtransf rotation = rotate_transf(turn, across);
    const SPAposition upper_flange = centre + (upper - centre) * rotation;
    const SPAposition lower_flange = centre + (lower - centre) * rotation;
    // Taken before w and e are flipped below, or the flange would run backwards.
    const SPAunit_vector k = normalise(SPAvector(w) * rotation);
    // The flips make a positive distance point the way the flange goes: at 120 degrees only w
    // turns round, at 200 both do, at 300 only e.
    if (angle_between(a, pi / 2, 3 * pi / 2))
        w = normalise(-w);
    if (angle_between(a, pi, 2 * pi))
        e = normalise(-e);
    across = normalise(w * e);

    const SPAvector measuring = mode == 0 ? SPAvector(w) : mode == 1 ? SPAvector(e) : SPAvector(k);
    const SPAposition flat_face = reference_face == 0 ? upper : lower;
    const SPAposition flange_face = reference_face == 0 ? upper_flange : lower_flange;
    const SPAposition outline_start_model = section.outline_start;
    SPAposition q, base;
    // The source point itself stays the base point, but measuring starts from its projection into
    // the section plane, where the lines to be intersected lie.
    if (from_source) {
        base = *request.source_reference;
        q = project_point_to_plane(base, upper, across);
    } else if (a < pi / 2 || angle_near(a, pi / 2)) {
        // In the 90 degree example the upper face's sharp is (3,0,2), where height 2 meets x = 3.
        if (request.reference_kind == 0)
            q = flat_face;
        else if (request.reference_kind == 1)
            q = meeting_point(flat_face, w, flange_face, k);  // the face's virtual sharp
        else
            q = flange_face;
        base = request.reference_kind == 2 ? q : project_point_to_plane(q, outline_start_model, across);
    } else {
        // Past a quarter turn the arc reaches farthest against the measuring
        // direction: measure from there whatever the reference kind.
        const double face_radius = vector_length(flange_face - centre);
        // The radius includes the thickness when the outer face is chosen. At 120 degrees in mode
        // 0 the measuring direction is -x, so q is the arc's farthest point towards +x.
        q = centre - face_radius * normalise(measuring);
        base = project_point_to_plane(q, outline_start_model, across);
    }

    // Square to the measuring direction, so moving along it leaves the measured distance
    // unchanged.
    const SPAvector cross_direction = mode == 0   ? SPAvector(e)
                                      : mode == 1 ? SPAvector(w)
                                                  : SPAvector(k) * rotate_transf(pi / 2, across);
    const SPAposition flange_line = line_face == 0 ? upper_flange : lower_flange;
    // Mode 1 from the sharp (3,0,2) with distance 10 gives (3,0,12) on the flange. Its flange
    // distance from the tangent point (3,0,5) is 7, and the measuring distance is 3.
    const SPAposition offset_point = q + request.distance * normalise(measuring);
    const SPAposition on_flange = meeting_point(offset_point, cross_direction, flange_line, k);
    const SPAposition measured = meeting_point(q, measuring, flange_line, cross_direction);
    const double measuring_distance = signed_length(q, measured, measuring);
    const double flange_distance = signed_length(flange_line, on_flange, k);
    if (flange_distance < bend_angle_snap)
        return false;  // the line would fall on the bend zone or before it

    OffsetLinePlacement placed;
    placed.start = on_flange;
    // Runs parallel to the bend line, as long as the stretch between the projected feet.
    placed.end = on_flange + vector_length(h2 - h1) * d_model;
    placed.sketch_start = placed.start * request.model_to_sketch;
    placed.sketch_end = placed.end * request.model_to_sketch;
    placed.base_point = base;
    placed.in_plane_normal = w;
    placed.sheet_normal = e;
    placed.flange_direction = k;
    placed.flange_distance = flange_distance;
    placed.measuring_distance = measuring_distance;
    // The cosine reaches 0 at 180 degrees, so no die is placed from there on. A die 20 wide at 90
    // degrees reaches 10 / 0.7071, about 14.14, along the flange.
    if (section.die_width && section.angle_degrees < 180.0 && !angle_near(section.angle_degrees, 180.0)) {
        const double reach = *section.die_width * 0.5 / std::cos(a / 2);
        const SPAposition die_point = flange_line + reach * k;
        const SPAposition die_foot = meeting_point(q, measuring, die_point, cross_direction);
        placed.has_die = true;
        placed.die_distance = vector_length(die_foot - q);
    }
    placement = placed;
    return true;
}

FlangeSettingsProfile compute_flange_settings_profile(const FlangeSettingsProfileInput& in)
{
    const double pi = std::numbers::pi;
    double a = in.angle_degrees * pi / 180.0;
    // The tests further down compare a with these values exactly. Without the snap, a nearly
    // parallel flange would be intersected and give a huge length.
    for (const double exact : {0.0, pi / 2, pi, 3 * pi / 2, 2 * pi})
        if (angle_near(a, exact))
            a = exact;
    const SPAvector x(1.0, 0.0, 0.0), y(0.0, 1.0, 0.0), z(0.0, 0.0, 1.0);
    const double r = in.inner_radius, s = in.thickness;
    const SPAposition p4(-in.bend_start_offset, 0.0, 0.0);
    const SPAposition p4_lower = p4 - s * y;
    // Flipped, the centre lies below the lower face and the turn runs the other way. Unflipped
    // with radius 3, thickness 2, 90 degrees and no offset, the centre is (0,3) and the tangent
    // points are (3,3) and (5,3).
    const SPAposition g = in.flipped ? p4 - (r + s) * y : p4 + r * y;
    const SPAtransf rotation = rotate_transf(in.flipped ? -a : a, z);
    FlangeSettingsProfile out;
    out.upper_tangent = g + (p4 - g) * rotation;
    out.lower_tangent = g + (p4_lower - g) * rotation;
    const SPAunit_vector u = normalise(x * rotation);
    out.flange_direction = u;
    const SPAvector u_normal = SPAvector(u) * rotate_transf(pi / 2, z);
    // The tangent points and the direction are already set, so an unknown method still returns
    // them.
    if (in.method < 0 || in.method > 2)
        return out;

    // The axes follow the flange as in the offset line's placement. A flipped bend turns ay once
    // more, so at 200 degrees it is back at +y.
    SPAvector ax = x, ay = y;
    if (angle_between(a, pi / 2, 3 * pi / 2))
        ax = -x;
    if (angle_between(a, pi, 2 * pi))
        ay = -y;
    if (in.flipped)
        ay = -ay;
    const double rr = in.origin_side == 1 ? r + s : r;
    const SPAposition& o = out.upper_tangent;
    const SPAposition& v = out.lower_tangent;

    SPAposition origin;
    if (in.origin_kind == 3) {
        origin = in.user_origin;
    } else if (a > pi / 2 + bend_angle_snap) {
        // Past a quarter turn the origin lies on the arc about the centre.
        if (in.method == 0)
            origin = a > 3 * pi / 2 ? g - rr * x : g + rr * x;
        else if (in.method == 1)
            origin = in.flipped ? (a > pi ? g - rr * y : g + rr * y) : (a > pi ? g + rr * y : g - rr * y);
        else
            origin = g - rr * SPAvector(u);
    } else if (!in.flipped) {
        // Up to a quarter turn the origin is a face's sharp: (3,0) for side 0 in the example,
        // (5,-2) for side 1.
        origin = in.origin_side == 0 ? meeting_point(p4, x, o, u) : meeting_point(p4_lower, x, v, u);
    } else {
        origin = in.origin_side == 1 ? meeting_point(p4, x, v, u) : meeting_point(p4_lower, x, o, u);
    }

    const SPAposition target = in.target_face == 0 ? o : v;
    // Stays at the target, giving a rest length of 0, where the flange is parallel to the line it
    // would be crossed with.
    SPAposition rest_point = target;
    if (in.method == 1 && a != 0.0 && a != pi && a != 2 * pi)
        rest_point = meeting_point(origin + in.length * ay, x, target, u);
    else if (in.method == 2)
        rest_point = meeting_point(origin + in.length * SPAvector(u), u_normal, target, u);
    else if (in.method == 0 && a != pi / 2 && a != 3 * pi / 2)
        rest_point = meeting_point(origin + in.length * ax, y, target, u);
    // From the origin (3,0) a vertical length of 10 ends at (3,10), 7 past the tangent point
    // (3,3). A length of 2 gives -1, as the bend alone already takes up 3.
    out.rest_length = signed_length(target, rest_point, u);

    const SPAvector a1 = in.method == 0 ? ax : in.method == 1 ? ay : SPAvector(u);
    const SPAvector a2 = in.method == 0 ? ay : in.method == 1 ? ax : u_normal;
    out.origin_distance = signed_length(origin, meeting_point(origin, a1, target, a2), a1);

    // The half turn is excluded because the cosine would be 0. At 60 degrees a die 16 wide reaches
    // 8 / 0.866, about 9.24, past the target's tangent point.
    if (in.use_die && in.angle_degrees > 0.0 && std::abs(a) < pi) {
        const double reach = in.die_width * 0.5 / std::cos(std::abs(a) / 2);
        const SPAposition die_point = target + reach * SPAvector(u);
        // The unflipped axes are enough here, since the die distance carries no sign.
        SPAposition die_foot;
        if (in.method == 1)
            die_foot = meeting_point(origin, y, die_point, x);
        else if (in.method == 2)
            die_foot = meeting_point(origin, u, die_point, u_normal);
        else
            die_foot = meeting_point(origin, x, die_point, y);
        out.has_die = true;
        out.die_distance = vector_length(die_foot - origin);
    }
    return out;
}
