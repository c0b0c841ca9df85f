#pragma once

// The construction of the rectangle-to-slanted-round transition: the top
// circle's frame, the points where each flat side touches the circle, the
// apexes of the corner cones and how far below the base each cone is cut
// off. Pure geometry: no kernel entity is made.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <array>

namespace pipes {

// The four points of the circle about `centre` (plane normal `normal`,
// radius `radius`) that lie furthest towards -x, +x, -y and +y in plan.
// False, with the points unset, for no radius, no normal, or a circle
// standing upright (no extent in plan to take extremes of).
bool find_circle_plan_extremes(const SPAposition& centre, const SPAvector& normal, double radius,
                               SPAposition& minus_x, SPAposition& plus_x, SPAposition& minus_y, SPAposition& plus_y);

// The working sizes of one pass: the rectangle (centred on the origin in
// z = 0), its corner radius and the top circle's radius.
struct SlantedRoundSizes {
    double length = 0.0;
    double width = 0.0;
    double corner_radius = 0.0;
    double top_radius = 0.0;
};

// The top circle's placement, from the dialog's values.
struct SlantedRoundTop {
    SPAposition centre;         // P = (dx, dy, H)
    SPAunit_vector turned_x;    // x': the x axis turned by -rotation about z
    SPAunit_vector turned_y;    // y'
    SPAunit_vector normal;      // n: z tilted by the slope about y'
    SPAunit_vector top_x;       // x'': x' tilted the same way
};

SlantedRoundTop place_slanted_round_top(double dx, double dy, double height, double rotation_degrees,
                                        double slope_degrees);

struct SlantedRoundLayout {
    // Rectangle corners C0..C3 counter-clockwise from (L/2, -W/2); side i
    // runs from Ci to Ci+1: right, top, left, bottom.
    std::array<SPAposition, 4> corners;
    // Where side i touches the circle: its +x, +y, -x, -y extreme in plan.
    std::array<SPAposition, 4> tangent_points;
    // The outward unit normal of side i's plane.
    std::array<SPAunit_vector, 4> side_normals;
    // Corner k's cone apex, where the planes of sides k-1 and k meet the
    // apex plane z = -apex_depth.
    std::array<SPAposition, 4> apexes;
    double apex_depth = 0.0;
    // The distance from each apex at which the corner cones end, below the
    // base plane.
    double cone_distance = 0.0;
};

// Lays out one pass. False when the circle has no extremes, the corner
// radius is not below the top radius (the apexes would lie at or above
// the base and no cone could reach below it), two neighbouring side planes
// are parallel or meet in a level line, or no cone distance is found
// within a bounded search.
bool lay_out_slanted_round(const SlantedRoundTop& top, const SlantedRoundSizes& sizes, SlantedRoundLayout& layout);

// Corner k's arc runs about the top centre from tangent point k-1 to
// tangent point k; the outward unit normal of its cone at a point of the
// top circle, or of the side plane at a tangent point.
SPAunit_vector outward_normal_at_top_point(const SlantedRoundTop& top, const SlantedRoundLayout& layout,
                                           const SPAposition& point);

// The sizes of the outer surface whose wall, grown inward by t, has the
// entered sizes on its middle (measure 1) or inner (measure 2) surface:
// each side moved out by t (or t/2) times the sine of its slope, the
// corner radius grown by t (t/2), and the top circle through the highest
// and lowest top points moved out along their outward normals.
SlantedRoundSizes grow_slanted_round_sizes(const SlantedRoundTop& top, const SlantedRoundSizes& entered,
                                           const SlantedRoundLayout& entered_layout, double t, int measure);

// How far above the base the lowest point of the top circle lies, the
// circle being the outer one the builder lays out (grown for measure 1 and
// 2): the height less the radius times the sine of the slope. The sides
// and cones run from the base up to that circle, so a top reaching down
// to the base (0 or below) leaves nothing to build. NaN when the entered
// sizes cannot be laid out.
double slanted_round_top_clearance(const SlantedRoundTop& top, const SlantedRoundSizes& entered, double t,
                                   int measure);
// Whether that clearance is more than the modeller's point tolerance: a
// top touching the base within it builds no more than one below.
bool slanted_round_top_above_base(const SlantedRoundTop& top, const SlantedRoundSizes& entered, double t,
                                  int measure);

}  // namespace pipes
