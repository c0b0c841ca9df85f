/*
 * Builds the round formed bodies by drawing half a cross-section in the XZ plane and revolving it.
 * Profiles lie at negative x with the axis at x = 0, the sheet's upper face at z = 0 and its lower
 * face at z = -thickness, and are drawn popped down. For the dimple, anchorage and countersink, a
 * sizing function checks the input and places the points, and both the body builder and the outer
 * diameter function start from it, so the two agree. A builder that refuses its input returns
 * without touching out, so the caller must set it to null first.
 */
#include "punch/forms/revolved_forms.h"

#include "punch/forms/form_factors.h"
#include "punch/forms/form_tolerances.h"
#include "punch/forms/revolved_profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace punch::forms {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;
constexpr ProfilePoint x_axis{1.0, 0.0};
constexpr ProfilePoint z_axis{0.0, 1.0};

// --- Circular dimple ---------------------------------------------------

// The ten profile points of the dimple and the centres of its four fillets.
struct DimpleProfile {
    // p[0] to p[3] run along the upper side from the rim to the floor, p[4] and p[5] are the
    // hole's upper and lower edge, and p[6] to p[9] return along the lower side to the rim.
    // dimple_edges joins them in this order.
    ProfilePoint p[10];
    ProfilePoint rim_upper, floor_upper, floor_lower, rim_lower;
};

std::optional<DimpleProfile> dimple_profile(double diameter, double beta, double depth, double hole_diameter,
                                            double thickness)
{
    // A beta of 0 is an upright wall and passes; 180 is refused because tan(beta / 2) grows
    // without bound there.
    if (below_tolerance(diameter) || beta <= -input_tolerance || beta > 180.0 ||
        std::abs(beta - 180.0) < input_tolerance || below_tolerance(depth) || below_tolerance(thickness))
        return std::nullopt;

    // The formed wall keeps the sheet thickness.
    const double wall = thickness;
    double inner = get_inner_fillet_factor() * wall;
    // Adding the wall makes the two fillets of each bend concentric, so both faces end at the same
    // radius. With a factor of 0.25 and a wall of 1 the radii are 0.25 and 1.25.
    double outer = wall + inner;
    // A dimple no deeper than its inner radius gets two equal small fillets
    // that still fit one above the other in the depth.
    if (depth < inner || std::abs(depth - inner) < input_tolerance)
        inner = outer = depth * 10.0 / 21.0;

    // The diameter is measured at the sharp corner of the upper floor, and the rim is wider by run
    // on each side. Diameter 10, beta 90 and depth 2 give run 2, a at (-7, 0) and b at (-5, -2).
    const double run = depth * std::tan(beta * std::numbers::pi / 360.0);
    const ProfilePoint a{-(diameter / 2.0 + run), 0.0};
    const ProfilePoint b{-diameter / 2.0, -depth};
    const ProfilePoint u = unit(b - a);
    const ProfilePoint up = unit(a - b);
    // (a - b) turned by -90 degrees about y: outwards and down.
    const ProfilePoint n{-up.z, up.x};
    const ProfilePoint lower_wall = a + wall * n;
    // The sharp corners of the underside, where the wall shifted by its thickness meets the lower
    // faces of sheet and floor. With thickness 1 the example gives about (-7.414, -1) and (-5.414,
    // -3).
    const ProfilePoint a_lower = line_crossing(lower_wall, u, {0.0, -thickness}, x_axis);
    const ProfilePoint b_lower = line_crossing(lower_wall, u, {0.0, -depth - thickness}, x_axis);

    const double wall_angle = 90.0 - beta / 2.0;
    // A fillet of radius r touches both lines at r * tan(wall_angle / 2) from their sharp corner.
    // At 45 degrees that factor is 0.414, so the radii 0.25 and 1.25 start about 0.104 and 0.518
    // away.
    const double half_tan = std::tan(wall_angle / 2.0 * degrees);
    const double inner_tangent = half_tan * inner;
    const double outer_tangent = half_tan * outer;

    DimpleProfile d;
    // The upper side is the outside of the rim bend but the inside of the floor bend, hence outer
    // here and inner at p[2] and p[3]; the lower side has them the other way round. In the example
    // p[0] and p[9] both land at x = -7.518.
    d.p[0] = a - outer_tangent * x_axis;
    d.p[1] = a + outer_tangent * u;
    d.p[2] = b - inner_tangent * u;
    d.p[3] = b + inner_tangent * x_axis;
    d.p[4] = {-hole_diameter / 2.0, -depth};
    d.p[5] = {-hole_diameter / 2.0, -depth - thickness};
    d.p[6] = b_lower + outer_tangent * x_axis;
    d.p[7] = b_lower - outer_tangent * u;
    d.p[8] = a_lower + inner_tangent * u;
    d.p[9] = a_lower - inner_tangent * x_axis;
    // Each centre lies on the normals at its two tangent points.
    d.rim_upper = line_crossing(d.p[0], z_axis, d.p[1], n);
    d.floor_upper = line_crossing(d.p[2], n, d.p[3], z_axis);
    d.floor_lower = line_crossing(d.p[6], z_axis, d.p[7], n);
    d.rim_lower = line_crossing(d.p[8], n, d.p[9], z_axis);
    return d;
}

RevolvedProfile dimple_edges(const DimpleProfile& d, double thickness)
{
    const ProfilePoint* p = d.p;
    RevolvedProfile edges;
    // The shallow case: the rim fillets are not concentric and the faces
    // reach the outer cut at different radii, joined by a piece of face.
    const bool uneven_rim = std::abs(p[0].x - p[9].x) >= input_tolerance;
    // Equal fillets leave the lower rim point further out than the upper one. Diameter 10, beta
    // 90, depth 0.21 and thickness 1 give radii of 0.1, p[0].x near -5.251 and p[9].x near -5.666,
    // so the upper face needs the strip between them for the outer cut to be upright.
    const bool upper_face_shorter = uneven_rim && p[0].x > p[9].x;
    const ProfilePoint upper_cut{p[9].x, 0.0};
    if (upper_face_shorter)
        edges.push_back(profile_line(upper_cut, p[0]));
    edges.push_back(profile_arc(d.rim_upper, p[0], p[1]));
    edges.push_back(profile_line(p[1], p[2]));
    edges.push_back(profile_arc(d.floor_upper, p[2], p[3]));
    edges.push_back(profile_line(p[3], p[4]));
    // With a hole radius of 0 this edge lies on the axis and the floor is closed.
    edges.push_back(profile_line(p[4], p[5]));
    edges.push_back(profile_line(p[5], p[6]));
    edges.push_back(profile_arc(d.floor_lower, p[6], p[7]));
    edges.push_back(profile_line(p[7], p[8]));
    edges.push_back(profile_arc(d.rim_lower, p[8], p[9]));
    if (upper_face_shorter) {
        edges.push_back(profile_line(p[9], upper_cut));
    } else if (uneven_rim) {
        const ProfilePoint lower_cut{p[0].x, -thickness};
        edges.push_back(profile_line(p[9], lower_cut));
        edges.push_back(profile_line(lower_cut, p[0]));
    } else {
        edges.push_back(profile_line(p[9], p[0]));
    }
    return edges;
}

// A hole must lie inside the flat of the floor on both faces: one reaching
// into a floor fillet or the wall would cross the profile over itself, and
// the kernel turns such a section into a body without complaint.
bool hole_inside_floor(const DimpleProfile& d, double hole_radius)
{
    // In the example the flat ends at radius 4.896 on both faces, so the hole's diameter must stay
    // under about 9.79.
    const double floor_radius = std::min(std::abs(d.p[3].x), std::abs(d.p[6].x));
    return hole_radius >= 0.0 && hole_radius < floor_radius - input_tolerance;
}

// --- Anchorage ---------------------------------------------------------

struct AnchorageSizes {
    double hole_radius, collar_radius, collar_length, inner, outer;
};

std::optional<AnchorageSizes> anchorage_sizes(double diameter, double thickness)
{
    if (below_tolerance(diameter) || below_tolerance(thickness))
        return std::nullopt;
    const double wall = get_thickness_factor() * thickness;
    AnchorageSizes s;
    s.hole_radius = diameter / 2.0;
    s.collar_radius = s.hole_radius + wall;
    // The thickness factor is at least 0.01, so big_r exceeds r and the division below has a
    // positive divisor. Diameter 10, thickness 1 and factor 0.65 give r = 5, big_r = 5.65 and a
    // collar length of about 5.096, measured from the upper face.
    const double r = s.hole_radius;
    const double big_r = s.collar_radius;
    // The material of the hole's disc drawn into the collar's wall.
    s.collar_length = thickness + thickness * (r + big_r) * (r + big_r) / (4.0 * (big_r * big_r - r * r));
    // The bend radii follow the collar's wall, not the sheet: a wall of 0.65 gives 0.1625 and
    // 0.8125.
    s.inner = get_inner_fillet_factor() * wall;
    s.outer = wall + s.inner;
    return s;
}

// --- Countersink -------------------------------------------------------

struct CountersinkProfile {
    ProfilePoint top;                 // C0, the sharp upper rim
    ProfilePoint bottom;              // C1, the cone's lower end on the upper cone
    ProfilePoint end;                 // C2, the end face's lower point
    ProfilePoint lower_cone_tangent;  // T, where the lower fillet leaves the lower cone
    ProfilePoint fillet_centre;       // O
    ProfilePoint lower_face_tangent;  // K, where the lower fillet meets the lower face
};

std::optional<CountersinkProfile> countersink_profile(double bottom_diameter, double top_diameter, double angle_degrees,
                                                      double thickness)
{
    if (not_positive(bottom_diameter) || not_positive(top_diameter) || not_positive(angle_degrees) ||
        angle_degrees > 180.0 || is_equal(angle_degrees, 180.0) || bottom_diameter > top_diameter ||
        is_equal(bottom_diameter, top_diameter) || not_positive(thickness))
        return std::nullopt;
    const double half_angle = angle_degrees * std::numbers::pi / 360.0;
    // Bottom 6, top 10 and 90 degrees give a depth of 2. With thickness 1 the end face then
    // reaches down to 0.707 + 2 = 2.707, below the lower face at 1, and the values pass.
    const double cone_depth = (top_diameter / 2.0 - bottom_diameter / 2.0) / std::tan(half_angle);
    // The cone's end face must lie below the sheet's lower face.
    const double reach = thickness * std::sin(half_angle) + cone_depth;
    if (thickness > reach || is_equal(thickness, reach))
        return std::nullopt;

    CountersinkProfile c;
    c.top = {-top_diameter / 2.0, 0.0};
    c.bottom = {-bottom_diameter / 2.0, -cone_depth};
    const ProfilePoint v = unit(c.bottom - c.top);
    // v turned by +90 degrees about y: outwards and down.
    const ProfilePoint n{v.z, -v.x};
    c.end = c.bottom + thickness * n;
    // The lower cone is the upper one shifted outwards by the thickness; its sharp meeting with
    // the lower face lies at about (-5.414, -1) in the example.
    const ProfilePoint cone_foot = line_crossing(c.end, v, {0.0, -thickness}, x_axis);

    // A fillet of the sheet thickness, made smaller where the lower cone is
    // too short to take it.
    const double half_turn = std::tan((90.0 * degrees + half_angle) / 2.0);
    // The lower face and the cone meet at 90 degrees plus the half angle, 135 in the example, so
    // the tangent length is 1 / tan(67.5) = 0.414.
    double radius = thickness;
    double tangent = thickness / half_turn;
    // Stopping at 10/11 of the lower cone keeps a straight piece between the fillet and the end
    // face, so that edge never shrinks to nothing. The radius is then reduced with the tangent
    // length to keep the arc tangent to both lines.
    const double longest = 10.0 / 11.0 * length(c.end - cone_foot);
    if (tangent > longest) {
        tangent = longest;
        radius = tangent * half_turn;
    }
    c.lower_cone_tangent = cone_foot + tangent * v;
    c.lower_face_tangent = cone_foot - tangent * x_axis;
    c.fillet_centre = c.lower_face_tangent - radius * z_axis;
    return c;
}

}  // namespace

void build_dimple_circular_form(double diameter, double beta, double depth, bool hole, double hole_diameter,
                                double thickness, bool pop_down, BODY*& out)
{
    const double hole_radius = hole ? hole_diameter / 2.0 : 0.0;
    const auto profile = dimple_profile(diameter, beta, depth, 2.0 * hole_radius, thickness);
    if (!profile || !hole_inside_floor(*profile, hole_radius))
        return;
    out = revolve_profile(dimple_edges(*profile, thickness), thickness, pop_down);
}

bool compute_dimple_circular_outer_diameter(double diameter, double beta, double depth, double thickness, double& out)
{
    // The rim does not depend on the hole, so 0 stands in for it and no hole test is made.
    const auto profile = dimple_profile(diameter, beta, depth, 0.0, thickness);
    if (!profile)
        return false;
    // The larger of the two rim points counts because they differ in a shallow dimple. On failure
    // out keeps its old value.
    out = 2.0 * std::max(std::abs(profile->p[0].x), std::abs(profile->p[9].x));
    return true;
}

void build_anchorage_form(double diameter, double thickness, bool pop_down, BODY*& out)
{
    const auto s = anchorage_sizes(diameter, thickness);
    if (!s)
        return;
    // Both fillet centres sit at this x, so the upper and lower face end at one radius although
    // the arcs have different radii: 5 + 0.8125 = 5.8125 in the example, which
    // compute_anchorage_outer_diameter doubles to 11.625.
    const double cut = -(s->hole_radius + s->outer);
    const double r = s->hole_radius;
    const double big_r = s->collar_radius;
    const RevolvedProfile edges = {
        profile_arc({cut, -s->outer}, {cut, 0.0}, {-r, -s->outer}),
        profile_line({-r, -s->outer}, {-r, -s->collar_length}),
        profile_line({-r, -s->collar_length}, {-big_r, -s->collar_length}),
        profile_line({-big_r, -s->collar_length}, {-big_r, -(thickness + s->inner)}),
        profile_arc({cut, -(thickness + s->inner)}, {-big_r, -(thickness + s->inner)}, {cut, -thickness}),
        profile_line({cut, -thickness}, {cut, 0.0}),
    };
    out = revolve_profile(edges, thickness, pop_down);
}

bool compute_anchorage_outer_diameter(double diameter, double thickness, double& out)
{
    const auto s = anchorage_sizes(diameter, thickness);
    if (!s)
        return false;
    out = 2.0 * (s->hole_radius + s->outer);
    return true;
}

void build_ball_imprint_form(double diameter, double depth, double thickness, bool pop_down, BODY*& out)
{
    if (not_positive(thickness) || not_positive(diameter))
        return;
    // A depth that is not positive becomes a barely raised cap instead of a refusal, and one
    // beyond half the diameter is cut back to a half sphere.
    double h = depth;
    if (not_positive(h))
        h = 0.0001;
    if (h > diameter / 2.0 || is_equal(h, diameter / 2.0))
        h = diameter / 2.0;

    // Radius of the sphere whose cap is h high over the given diameter: 10 and 2 give 100 / 16 + 1
    // = 7.25.
    const double sphere = diameter * diameter / (8.0 * h) + h / 2.0;
    const double recess_radius = 0.45 * diameter;
    // Four fifths of the material's height at the recess radius, from the upper face down to the
    // cap. With thickness 1 the example has 1 + 5.684 - 5.25 = 1.434 there, so the recess is 1.148
    // deep and 0.287 remains below its edge level.
    const double recess_depth = 0.8 * (thickness + std::sqrt(sphere * sphere - recess_radius * recess_radius) -
                                       std::sqrt(sphere * sphere - diameter * diameter / 4.0));
    const double inner = get_inner_fillet_factor() * thickness;
    const double punch_angle = get_ball_imprint_punch_angle_degrees() * degrees;

    const ProfilePoint rim{-diameter / 2.0, 0.0};
    const ProfilePoint recess_edge{-recess_radius, 0.0};
    const ProfilePoint foot{-recess_radius + recess_depth * std::sin(punch_angle / 2.0), -recess_depth};
    const ProfilePoint floor_centre{0.0, -recess_depth};
    const ProfilePoint cap_bottom{0.0, -(thickness + h)};
    const ProfilePoint lower_rim{-diameter / 2.0, -thickness};

    // The fillet in the recess's inner corner between its wall and floor.
    const ProfilePoint to_wall = unit(recess_edge - foot);
    const ProfilePoint to_floor = unit(floor_centre - foot);
    // Rounding can push the product of two unit vectors just past 1 or -1, where acos gives no
    // number, hence the clamp.
    const double corner = std::acos(std::clamp(to_wall.x * to_floor.x + to_wall.z * to_floor.z, -1.0, 1.0));
    const double tangent = inner / std::tan(corner / 2.0);
    const ProfilePoint wall_tangent = foot + tangent * to_wall;
    const ProfilePoint floor_tangent = foot + tangent * to_floor;
    const ProfilePoint fillet_centre = foot + inner / std::sin(corner / 2.0) * unit(to_wall + to_floor);

    // The loop goes from the rim through the recess to the axis, down the axis and back along the
    // cap. It ends at the imprint's own diameter, with no flat sheet around it.
    const RevolvedProfile edges = {
        profile_line(rim, recess_edge),
        profile_line(recess_edge, wall_tangent),
        profile_arc(fillet_centre, wall_tangent, floor_tangent),
        profile_line(floor_tangent, floor_centre),
        profile_line(floor_centre, cap_bottom),
        profile_arc({0.0, sphere - h - thickness}, cap_bottom, lower_rim),
        profile_line(lower_rim, rim),
    };
    out = revolve_profile(edges, thickness, pop_down);
}

void build_countersink_form(double bottom_diameter, double top_diameter, double angle_degrees, double thickness,
                            bool pop_down, BODY*& out)
{
    const auto c = countersink_profile(bottom_diameter, top_diameter, angle_degrees, thickness);
    if (!c)
        return;
    const ProfilePoint k = c->lower_face_tangent;
    RevolvedProfile edges;
    // True when the lower fillet ends further out than the upper rim. In the example k.x is -5.828
    // against -5, so a ring of upper face 0.828 wide is added and the outer cut stands upright at
    // k.x.
    const bool ring = !is_equal(k.x, c->top.x) && k.x < c->top.x;
    if (ring)
        edges.push_back(profile_line({k.x, 0.0}, c->top));
    edges.push_back(profile_line(c->top, c->bottom));
    edges.push_back(profile_line(c->bottom, c->end));
    edges.push_back(profile_line(c->end, c->lower_cone_tangent));
    edges.push_back(profile_arc(c->fillet_centre, c->lower_cone_tangent, k));
    if (ring) {
        edges.push_back(profile_line(k, {k.x, 0.0}));
    } else if (is_equal(k.x, c->top.x)) {
        edges.push_back(profile_line(k, c->top));
    } else {
        const ProfilePoint lower_rim{c->top.x, -thickness};
        edges.push_back(profile_line(k, lower_rim));
        edges.push_back(profile_line(lower_rim, c->top));
    }
    out = revolve_profile(edges, thickness, pop_down);
}

void compute_countersink_outer_diameter(double bottom_diameter, double top_diameter, double angle_degrees,
                                        double thickness, double& out)
{
    // Set before the profile is tried, so refused values still give a positive diameter; there is
    // no failure to report. The example gives 2 * 5.828, about 11.66, in place of the top diameter
    // 10.
    out = std::max(top_diameter, 0.0001);
    const auto c = countersink_profile(bottom_diameter, top_diameter, angle_degrees, thickness);
    if (c)
        out = 2.0 * std::max(std::abs(c->lower_face_tangent.x), top_diameter / 2.0);
}

}  // namespace punch::forms
