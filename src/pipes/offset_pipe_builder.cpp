/*
 * Builds an offset pipe as three separate pipes along a four-point centre line: two vertical end
 * pieces and the oblique piece joining them. The layout is fixed before the build starts, and both
 * the pieces and the dimensions read it. Neighbouring pieces are cut with the same joint ellipse,
 * which is what makes their ends meet. Values that cannot work are refused before the build; later
 * failures raise inside it.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/mitred_pipe_builders.h"
#include "pipes/mitred_pipe_pieces.h"
#include "pipes/pipe_entities.h"

#include <cmath>
#include <vector>

namespace pipes {

namespace {

struct OffsetLayout {
    std::vector<SPAposition> centre_line;  // P0 .. P3
    SPAunit_vector reference;              // e: where the seam angles start
    double side = 1.0;                     // s: -1 when the offset runs towards -x
    double sheet_radius = 0.0;
};

OffsetLayout lay_out_offset(double dx, double dy, double height, double height_down, double height_up,
                            double sheet_radius)
{
    OffsetLayout at;
    const double middle_rise = height - height_down - height_up;
    at.centre_line = {SPAposition(0, 0, 0), SPAposition(0, 0, height_down),
                      SPAposition(dx, dy, height_down + middle_rise), SPAposition(dx, dy, height)};
    const SPAvector level(dx, dy, 0.0);
    // The reference never points towards -x, so opposite offsets measure their seams from the same
    // direction: (30, 40) and (-30, -40) both give (0.6, 0.8, 0). With dx 0 it is +y whatever the
    // sign of dy.
    if (dx > 0.0)
        at.reference = normalise(level);
    else if (dx < 0.0)
        at.reference = normalise(-level);
    else
        at.reference = SPAunit_vector(0, 1, 0);
    at.side = dx < 0.0 ? -1.0 : 1.0;
    at.sheet_radius = sheet_radius;
    return at;
}

// The seam direction of a piece: e carried along by the turn from the
// vertical to the piece's axis, so that it stays square to the axis even
// for a level middle piece, which runs along e itself.
PieceFrame frame_along(const OffsetLayout& at, const SPAposition& origin, const SPAposition& towards)
{
    const SPAunit_vector axis = normalise(towards - origin);
    const SPAvector z(0, 0, 1);
    const SPAvector turn_axis = z * SPAvector(axis);
    SPAunit_vector x = at.reference;
    // A vertical piece has no turn axis and keeps the reference as it is. For an axis leaning 45
    // degrees towards +x, the reference (1, 0, 0) becomes (0.71, 0, -0.71).
    if (turn_axis.len() > 1e-12)
        x = x * rotate_transf(std::atan2(turn_axis.len(), z % SPAvector(axis)), turn_axis);
    return {origin, axis, x};
}

void add_offset_dimensions(const OffsetLayout& at, double d, double dx, double dy, double t)
{
    const SPAvector x(1, 0, 0);
    const SPAvector y(0, 1, 0);
    const SPAvector z(0, 0, 1);
    const SPAposition& p0 = at.centre_line[0];
    const SPAposition& p1 = at.centre_line[1];
    const SPAposition& p2 = at.centre_line[2];
    const SPAposition& p3 = at.centre_line[3];
    PipeDimensions dims(d);
    const double off = dims.offset();
    const double s = at.side;
    const DimensionPlanePoints xz{p0, p0 + x, p0 + z};
    // The total height stands half a diameter further out than the two piece heights below, so the
    // lines do not coincide.
    dims.distance_in_plane(p0, p3, p3 + s * (d + off) * x, 1, xz);
    dims.distance_in_plane(p0, p1, p3 + s * (d / 2.0 + off) * x, 1, xz);
    dims.distance_in_plane(p2, p3, p3 + s * (d / 2.0 + off) * x, 1, xz);
    dims.distance(p0 - (d / 2.0) * x, p0 + (d / 2.0) * x, p0 - off * z, 0, 2);
    if (dx != 0.0)
        dims.distance(p0, p3, p0 - off * y, 0, 0);
    if (dy != 0.0)
        dims.distance(p0, p3, p3, 1, 0);
    // The sheet is the wall's outer surface for every measure, so the wall always runs inwards
    // from it: d 100 and t 4 give 50 to 46, 52 to 48 or 54 to 50.
    dims.distance(p0 + at.sheet_radius * x, p0 + (at.sheet_radius - t) * x, p0 - (off / 2.0) * z, 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObject06(double d, double dx, double dy, double height, double height_down, double height_up, double t,
                        const RoundSplitFlags& splits, int measure)
{
    if (!sizes_at_least_smallest({d, height, height_down, height_up}) || !finite_values({dx, dy, t}) || t < 0.0 ||
        measure < 0 || measure > 2 || !wall_fits_inside(d / 2.0, t, measure))
        return false;
    if (dx == 0.0 && dy == 0.0)
        return false;
    // Longer vertical pieces than the total height would turn the middle
    // piece downwards through them; equal lengths leave it level.
    if (height_down + height_up > height)
        return false;
    const double sheet_radius = mitred_sheet_radius(d, t, measure);
    const OffsetLayout at = lay_out_offset(dx, dy, height, height_down, height_up, sheet_radius);
    // The two joint planes are parallel, so the vertical pieces decide the fit: each must be
    // longer than the sheet radius times the tangent of half the turn. With a level middle piece
    // and radius 50, that means longer than 50.
    if (!mitre_pieces_fit(at.centre_line, sheet_radius))
        return false;

    return run_pipe_build(
        [&](std::vector<pipe*>& made) {
            const std::vector<JointEllipse> joints = mitre_joints_of_centre_line(at.centre_line, sheet_radius);
            const std::vector<SPAposition>& p = at.centre_line;
            auto wrap = [&](BODY* sheet, const PieceFrame& frame) {
                made.push_back(wrap_sheet_into_pipe(
                    sheet, t, mitred_piece_thicken_side(sheet, frame.origin, frame.origin + SPAvector(frame.axis))));
            };
            const SPAvector rim = at.side * sheet_radius * SPAvector(1, 0, 0);
            const PieceFrame bottom = frame_along(at, p[0], p[1]);
            wrap(make_mitred_end_piece(bottom, sheet_radius, splits, joints[0], p[0] + rim), bottom);
            PieceFrame top = frame_along(at, p[2], p[3]);
            // The frame is taken from P2 to P3 so that its axis points up, then moved to the free
            // end. The joint now lies at a negative distance along the axis, which makes the end
            // piece's tube run downwards from P3.
            top.origin = p[3];
            wrap(make_mitred_end_piece(top, sheet_radius, splits, joints[1], p[3] + rim), top);
            const PieceFrame middle = frame_along(at, p[1], p[2]);
            // The lower joint goes first, because the tube's start is measured from the first
            // joint and its end from the second.
            wrap(make_mitred_inner_piece(middle, sheet_radius, splits, joints[0], joints[1]), middle);
        },
        [&](const std::vector<pipe*>&) { add_offset_dimensions(at, d, dx, dy, t); });
}

}  // namespace pipes
