/*
 * Builds the sheet between a rectangle and a tilted circle from four corner cones and four flat
 * triangles, then thickens it into one pipe and adds its dimensions. The entry function checks the
 * values and settles the layout before any body is made, growing the sizes and laying them out
 * again when they are measured on the middle or inner surface. Each piece is made from apexes
 * below the base, cut at the base, turned to face inward and split if marked, and only then
 * gathered with the others. The dimensions are drawn from the entered values, placed with the help
 * of the final layout.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "model/operations/face_splitting.h"
#include "pipes/builder_frame.h"
#include "pipes/corner_cone_sheet.h"
#include "pipes/pipe_entities.h"
#include "pipes/sheet_operations.h"
#include "pipes/slanted_round_layout.h"
#include "pipes/transition_builders.h"
#include "pipes/transition_sheet_pieces.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <cmath>

namespace pipes {

namespace {

std::size_t tangent_before_corner(std::size_t k) { return (k + 3) % 4; }

// Only the first face in the list is split, so this has to run on a single piece before it is
// gathered with its neighbours.
void split_first_face_or_fail(BODY* piece, const SPAposition& from, const SPAposition& to)
{
    ENTITY_LIST faces;
    if (!api_get_faces(piece, faces).ok() || faces.count() == 0 ||
        !split_face_along_line(static_cast<FACE*>(faces[0]), from, to, false))
        fail_pipe_build("a marked split of the transition could not be made");
}

// Corner k's cone from the top arc down past the base, cut at the base;
// split along its ruling through the arc's middle when marked.
BODY* corner_piece(const SlantedRoundTop& top, const SlantedRoundLayout& at, double radius, std::size_t k,
                   bool split)
{
    // The radius passed in must be the one the layout was made with, or the middle point worked
    // out below would lie off the arc.
    const SPAposition& p = top.centre;
    const SPAposition& start = at.tangent_points[tangent_before_corner(k)];
    const SPAposition& end = at.tangent_points[k];
    bool normal_to_centre = false;
    BODY* cone = make_corner_cone_sheet(p, start, end, SPAvector(top.normal.x(), top.normal.y(), top.normal.z()),
                                        at.apexes[k], at.cone_distance, normal_to_centre);
    if (cone == nullptr)
        fail_pipe_build("a corner cone of the transition could not be made");
    // The cone was made to end below the base so that this cut leaves a clean edge at z = 0 all
    // along it.
    cone = keep_sheet_above_base(cone);
    const SPAunit_vector us = normalise(start - p);
    const SPAunit_vector ue = normalise(end - p);
    const double turn = compute_unit_vector_angle(us, ue, &top.normal);
    // Half the arc's turn about the top normal leads from the start direction to the middle of the
    // arc, whatever the tilt of the circle.
    const SPAposition middle = p + radius * (us * rotate_transf(turn / 2.0, top.normal));
    // The faces look towards the top centre, as the side pieces do, because the wall is later
    // grown along the face normals.
    turn_sheet_faces_along(cone, middle, p - middle);
    if (split) {
        // The ruling through the middle, from the top arc to the base.
        const SPAposition& apex = at.apexes[k];
        // The factor is the share of the ruling at which z reaches 0: with the apex at -300 and
        // the middle at 300 it is 300 / 600, so the foot lies halfway.
        const SPAposition foot = apex + (middle - apex) * (-apex.z() / (middle.z() - apex.z()));
        split_first_face_or_fail(cone, middle, foot);
    }
    return cone;
}

// The base point below side i's tangent point, on the side's own line; a
// tangent point beyond the side's ends in plan moves it to the middle.
SPAposition side_base_point(const SlantedRoundSizes& sizes, const SPAposition& e, std::size_t i)
{
    const double l = sizes.length / 2.0;
    const double w = sizes.width / 2.0;
    // Both ends are excluded, so the split never runs into a corner: with a half width of 100, y =
    // 40 stays and y = 100 or 120 becomes 0.
    const auto inside = [](double v, double half) { return -half < v && v < half ? v : 0.0; };
    switch (i) {
    case 0:
        return SPAposition(l, inside(e.y(), w), 0);
    case 1:
        return SPAposition(inside(e.x(), l), w, 0);
    case 2:
        return SPAposition(-l, inside(e.y(), w), 0);
    default:
        return SPAposition(inside(e.x(), l), -w, 0);
    }
}

// Side i's flat triangle from its two corner apexes up to its tangent
// point, cut at the base; split from the tangent point down when marked.
BODY* side_piece(const SlantedRoundSizes& sizes, const SlantedRoundLayout& at, std::size_t i, bool split)
{
    const SPAposition& e = at.tangent_points[i];
    SPAunit_vector normal;
    // Apex i lies on the planes of sides i-1 and i, so side i holds apexes i and i+1. The last
    // apex is given twice to make a triangle out of the quad.
    BODY* side = make_quad_sheet(at.apexes[i], e, at.apexes[(i + 1) % 4], at.apexes[(i + 1) % 4], normal);
    if (side == nullptr)
        fail_pipe_build("a side of the transition could not be made");
    side = keep_sheet_above_base(side);
    // The layout's side normals point outward, so the sign is reversed to face the same way as the
    // cones.
    turn_sheet_faces_along(side, e, -at.side_normals[i]);
    if (split)
        split_first_face_or_fail(side, e, side_base_point(sizes, e, i));
    return side;
}

// The sizes as entered, which the dimensions show, apart from working_length, which is the
// laid-out outer length and sets the scale of the dimensions.
struct SlantedRoundDimensionValues {
    double length, width, diameter, dx, dy, height, rotation, slope, t;
    double working_length;
};

void add_slanted_round_dimensions(const SlantedRoundTop& top, const SlantedRoundLayout& at,
                                  const SlantedRoundDimensionValues& v)
{
    const SPAvector x(1, 0, 0);
    const SPAvector y(0, 1, 0);
    const SPAvector z(0, 0, 1);
    const SPAposition origin(0, 0, 0);
    const SPAposition& p = top.centre;
    const SPAvector n(top.normal.x(), top.normal.y(), top.normal.z());
    const SPAvector xt(top.top_x.x(), top.top_x.y(), top.top_x.z());
    const SPAvector xr(top.turned_x.x(), top.turned_x.y(), top.turned_x.z());
    PipeDimensions dims(v.working_length);
    const double off = dims.offset();
    const double half_d = v.diameter / 2.0;
    const double x0 = at.tangent_points[0].x();
    // The height stands in the upright plane through the top centre.
    const SPAposition height_line =
        x0 > v.length / 2.0 ? p + (x0 + off) * x : origin + (v.length / 2.0 + off) * x;
    dims.distance_in_plane(origin, p, height_line, 1, {SPAposition(0, v.dy, 0), SPAposition(1, v.dy, 0),
                                                       SPAposition(0, v.dy, 1)});
    dims.distance(SPAposition(-v.length / 2.0, 0, 0), SPAposition(v.length / 2.0, 0, 0),
                  SPAposition(0, -(v.width / 2.0 + off), 0), 0, 0);
    dims.distance(SPAposition(0, -v.width / 2.0, 0), SPAposition(0, v.width / 2.0, 0),
                  SPAposition(-(v.length / 2.0 + off), 0, 0), 1, 0);
    dims.distance_in_plane(p + xt * half_d, p - xt * half_d, p + n * off, 0, {p, p + xt, p + n});
    // No slope leaves no angle to show. Otherwise the legs lie on the side where the circle dips,
    // top_x for a positive slope and its opposite for a negative one, and are ordered so that both
    // cases turn the same way.
    if (v.slope != 0.0) {
        const DimensionPlanePoints plane{p, p + xt, p + z};
        if (v.slope > 0.0)
            dims.angle_in_plane({p, p + xt * half_d}, {p, p + xr * half_d}, p + xt * (half_d + off), plane);
        else
            dims.angle_in_plane({p, p - xr * half_d}, {p, p - xt * half_d}, p - xt * (half_d + off), plane);
    }
    if (v.rotation != 0.0) {
        const SPAposition line = v.slope > 0.0   ? p + x * (half_d + off)
                                 : v.slope < 0.0 ? p - x * (half_d + off)
                                                 : p + n * off;
        // turned_x is the x axis turned by minus the rotation, so going from it to x is
        // counter-clockwise for a positive rotation; a negative one needs the legs swapped to keep
        // that sense.
        DimensionLeg first{p, p + xr * half_d};
        DimensionLeg second{p, p + x * half_d};
        // Moves the legs to the side that the slope's angle uses, matching the line position
        // chosen above.
        if (v.slope < 0.0) {
            first = {p, p - xr * half_d};
            second = {p, p - x * half_d};
        }
        if (v.rotation < 0.0)
            std::swap(first, second);
        // The level plane through the top centre.
        dims.angle_in_plane(first, second, line, {p, p + x, p + y});
    }
    if (v.dx != 0.0)
        dims.distance(p, origin, SPAposition(0, -(v.width + off) / 2.0, 0), 0, 0);
    if (v.dy != 0.0)
        dims.distance(p, origin, SPAposition(-(v.length + off) / 2.0, 0, 0), 1, 0);
    dims.distance(SPAposition(v.length / 2.0, 0, 0), SPAposition(v.length / 2.0 - v.t, 0, 0),
                  SPAposition(0, 0, -off / 2.0), 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObject10(double length, double width, double corner_radius, double top_diameter, double dx, double dy,
                        double height, double rotation, double slope, double t, const RectangleSplitFlags& splits,
                        int measure)
{
    // The corner radius may reach half the shorter side but not pass it, as two corners would then
    // overlap. A thickness of 0 is let through.
    if (!sizes_at_least_smallest({length, width, corner_radius, top_diameter, height}) ||
        !finite_values({dx, dy, rotation, t}) || !usable_slope_degrees(slope) || t < 0.0 || measure < 0 ||
        measure > 2 || corner_radius > std::min(length, width) / 2.0)
        return false;
    const SlantedRoundTop top = place_slanted_round_top(dx, dy, height, rotation, slope);
    const SlantedRoundSizes entered{length, width, corner_radius, top_diameter / 2.0};
    // A top circle reaching down to the base leaves no side or cone to build.
    if (!slanted_round_top_above_base(top, entered, t, measure))
        return false;
    SlantedRoundLayout layout;
    if (!lay_out_slanted_round(top, entered, layout))
        return false;
    // Middle and inside sizes are met by a larger outer surface, laid out
    // again; the wall then grows inward from it.
    SlantedRoundSizes sizes = entered;
    if (measure != 0) {
        // Growth reads the entered layout's tangent points and apexes, so it must come before that
        // layout is overwritten.
        sizes = grow_slanted_round_sizes(top, entered, layout, t, measure);
        // This can fail although the first layout passed: the corner radius grows by the full
        // share and the top radius by no more than that, so the gap between them can close.
        if (!lay_out_slanted_round(top, sizes, layout))
            return false;
    }

    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            BODY* gathered = nullptr;
            // Corner k lies between sides k-1 and k, so this order goes once round the ring with
            // each piece next to the one before. The flags alternate likewise: 0 is corner 0, 1 is
            // side 0, and 7 is side 3.
            for (std::size_t k = 0; k < 4; ++k) {
                gather_sheet_piece(gathered, corner_piece(top, layout, sizes.top_radius, k, splits[2 * k]));
                gather_sheet_piece(gathered, side_piece(sizes, layout, k, splits[2 * k + 1]));
            }
            pipes.push_back(wrap_sheet_into_pipe(gathered, t, thicken_sides::along_normal, true));
        },
        [&](const std::vector<pipe*>&) {
            // The layout is the outer one while the values are those entered, so for measures 1
            // and 2 the two describe different surfaces.
            add_slanted_round_dimensions(
                top, layout,
                {length, width, top_diameter, dx, dy, height, rotation, slope, t, sizes.length});
        });
}

}  // namespace pipes
