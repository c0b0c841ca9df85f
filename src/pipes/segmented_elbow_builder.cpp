/*
 * Builds a segmented elbow: straight mitred tubes that follow a circular bend about the y axis,
 * with an optional straight length at either end. The values are checked first, then turned into a
 * centre line whose inner points are the joints, and that one layout feeds the fit test, the
 * pieces and the dimensions. Each piece takes its direction from its index, and neighbouring
 * pieces share the same joint ellipse, which is what makes their cut ends meet. The layout is
 * complete before the build starts and is only read afterwards.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/mitred_pipe_builders.h"
#include "pipes/mitred_pipe_pieces.h"
#include "pipes/pipe_entities.h"

#include <cmath>
#include <vector>

namespace pipes {

namespace {

// The bend lies in the x-z plane about the y axis: r(phi) is x turned
// towards z by phi, the outward radial direction at bend angle phi, and
// tangent(phi) the centre line's direction there.
SPAvector radial(double phi) { return SPAvector(std::cos(phi), 0.0, std::sin(phi)); }
// The derivative of radial, so it has unit length and is square to it: +z at the start of the
// bend, -x after 90 degrees.
SPAvector tangent(double phi) { return SPAvector(-std::sin(phi), 0.0, std::cos(phi)); }

// Everything is measured from the bend's centre, which is the model origin. The inner entries of
// centre_line are the joints, so there is one joint fewer than there are pieces.
struct ElbowLayout {
    double radius = 0.0;
    double angle = 0.0;  // radians
    double half_step = 0.0;
    double sheet_radius = 0.0;
    int pieces = 0;
    std::vector<SPAposition> centre_line;  // pieces + 1 points
    SPAposition bottom_end;                // P0
    SPAposition top_end;                   // Pf
};

SPAposition point_at(const SPAvector& v) { return SPAposition(v.x(), v.y(), v.z()); }

ElbowLayout lay_out_elbow(double height_down, double height_up, double radius, double angle, int pieces,
                          double sheet_radius)
{
    ElbowLayout at;
    at.radius = radius;
    at.angle = angle;
    at.pieces = pieces;
    // Each end piece covers one half step of the bend and each inner piece two, together 2(pieces
    // - 2) + 2. A 90 degree bend in 4 pieces has half steps of 15 degrees and joints at 15, 45 and
    // 75. At least 3 pieces are needed by the caller's check, so the divisor is 4 or more.
    at.half_step = angle / (2.0 * pieces - 2.0);
    at.sheet_radius = sheet_radius;
    at.bottom_end = SPAposition(radius, 0.0, -height_down);
    at.top_end = point_at(radius * radial(angle) + height_up * tangent(angle));
    at.centre_line.push_back(at.bottom_end);
    // The first joint lies straight above the bottom end, at bend angle one half step. It is the
    // loop's formula for k = 1, written so that x is exactly the radius and the first piece stays
    // vertical.
    at.centre_line.push_back(SPAposition(radius, 0.0, radius * std::tan(at.half_step)));
    // Joints lie outside the bend circle by the factor 1 / cos(half step), so that the middle of
    // each inner piece touches the circle. With radius 100 and half steps of 15 degrees they are
    // about 103.5 from the centre.
    for (int k = 2; k <= pieces - 1; ++k)
        at.centre_line.push_back(point_at((radius / std::cos(at.half_step)) * radial((2.0 * k - 1.0) * at.half_step)));
    at.centre_line.push_back(at.top_end);
    return at;
}

// Piece i runs along the bend's tangent at 2 i half steps, its seam angles
// measured from the outward radial direction there; every other piece has
// them turned by 180 degrees, so neighbouring seams lie on opposite sides.
PieceFrame piece_frame(const ElbowLayout& at, int i, const SPAposition& origin)
{
    // The last piece takes the full angle itself rather than a product of half steps, so its
    // direction agrees exactly with top_end and the upper dimensions. For 90 degrees in 4 pieces
    // the directions are 0, 30, 60 and 90.
    const double phi = i == at.pieces - 1 ? at.angle : 2.0 * i * at.half_step;
    const SPAvector out = (i % 2 == 0 ? 1.0 : -1.0) * radial(phi);
    return {origin, normalise(tangent(phi)), normalise(out)};
}

// Below the bottom end the lines are stacked by distance so they do not cover each other: wall
// thickness at half an offset, diameter at one, bend radius at two.
void add_elbow_dimensions(const ElbowLayout& at, double d, double height_down, double height_up, double t)
{
    const SPAposition origin(0, 0, 0);
    const SPAvector x(1, 0, 0);
    const SPAvector z(0, 0, 1);
    const SPAposition bend_start(at.radius, 0, 0);
    const SPAposition bend_end = point_at(at.radius * radial(at.angle));
    PipeDimensions dims(d);
    const double off = dims.offset();
    if (at.angle != 0.0)
        dims.angle({origin, bend_start}, {origin, bend_end}, origin + (d / 2.0) * x, 2);
    dims.distance(at.bottom_end - (d / 2.0) * x, at.bottom_end + (d / 2.0) * x, at.bottom_end - off * z, 0, 2);
    dims.distance(origin, bend_start, at.bottom_end - 2.0 * off * z, 0, 2);
    // A straight length of zero is allowed, and then gets no dimension.
    if (height_down != 0.0)
        dims.distance(at.bottom_end, bend_start, origin + (at.radius + d / 2.0 + off) * x, 1, 2);
    if (height_up != 0.0) {
        // The upper straight leans with the end of the bend, so its length is measured in a plane
        // turned by the same angle, along the tangent there.
        const SPAvector top_x = radial(at.angle);
        const SPAvector top_z = tangent(at.angle);
        dims.distance_in_plane(bend_end, at.top_end, at.top_end + (d / 2.0 + off) * top_x, 1,
                               {bend_end, bend_end + top_x, bend_end + top_z});
    }
    dims.distance(at.bottom_end + at.sheet_radius * x, at.bottom_end + (at.sheet_radius - t) * x,
                  at.bottom_end - (off / 2.0) * z, 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObject07(double d, double height_down, double height_up, double radius, double angle, int pieces,
                        double t, const RoundSplitFlags& splits, int measure)
{
    // Diameter, radius and angle must reach the smallest size, whereas the straight lengths and
    // the wall may be zero.
    if (!sizes_at_least_smallest({d, radius, angle}) || !finite_values({height_down, height_up, t}) ||
        height_down < 0.0 || height_up < 0.0 || t < 0.0 || pieces < 3 || measure < 0 || measure > 2 ||
        !wall_fits_inside(d / 2.0, t, measure))
        return false;
    // A half step of 90 degrees or more puts the first joint at or past the
    // bend's quarter turn, where the end pieces cannot meet it.
    const double half_step_degrees = angle / (2.0 * pieces - 2.0);
    // With 3 pieces the divisor is 4, so the angle must stay below 360 degrees; with 4 pieces,
    // below 540.
    if (!(half_step_degrees < 90.0))
        return false;
    const double sheet_radius = mitred_sheet_radius(d, t, measure);
    const ElbowLayout at =
        lay_out_elbow(height_down, height_up, radius, angle * degrees_to_radians, pieces, sheet_radius);
    // Tested with the sheet's radius, not d / 2, because the sheet is what gets cut at the joints.
    // A refusal here comes before the build has begun.
    if (!mitre_pieces_fit(at.centre_line, sheet_radius))
        return false;

    return run_pipe_build(
        [&](std::vector<pipe*>& made) {
            const std::vector<JointEllipse> joints = mitre_joints_of_centre_line(at.centre_line, sheet_radius);
            const int last = pieces - 1;
            // The thickening side is found for each sheet from two points on its axis; one unit
            // along the axis is enough to give the direction.
            auto wrap = [&](BODY* sheet, const PieceFrame& frame, bool inner) {
                const SPAposition axis_end = frame.origin + SPAvector(frame.axis);
                made.push_back(
                    wrap_sheet_into_pipe(sheet, t, mitred_piece_thicken_side(sheet, frame.origin, axis_end), inner));
            };
            const PieceFrame bottom = piece_frame(at, 0, at.bottom_end);
            wrap(make_mitred_end_piece(bottom, sheet_radius, splits, joints.front(),
                                       at.bottom_end + sheet_radius * SPAvector(1, 0, 0)),
                 bottom, false);
            const PieceFrame top = piece_frame(at, last, at.top_end);
            wrap(make_mitred_end_piece(top, sheet_radius, splits, joints.back(),
                                       at.top_end - sheet_radius * radial(at.angle)),
                 top, false);
            // Joint i - 1 sits at centre_line[i], so inner piece i starts at its lower joint and
            // ends at joint i. The two end pieces are already in the list, which therefore runs
            // bottom, top, then the inner ones upward.
            for (int i = 1; i < last; ++i) {
                const PieceFrame frame = piece_frame(at, i, at.centre_line[static_cast<std::size_t>(i)]);
                wrap(make_mitred_inner_piece(frame, sheet_radius, splits, joints[static_cast<std::size_t>(i - 1)],
                                             joints[static_cast<std::size_t>(i)]),
                     frame, true);
            }
        },
        [&](const std::vector<pipe*>&) { add_elbow_dimensions(at, d, height_down, height_up, t); });
}

}  // namespace pipes
