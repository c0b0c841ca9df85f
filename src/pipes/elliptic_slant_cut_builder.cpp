/*
 * Builds an upright elliptic tube, with axes d along x and k * d along y, whose ends are cut by
 * slanted planes. A raw tube longer than the finished part is skinned and split, both cut planes
 * are imprinted on it, and the faces between them are kept and wrapped into a pipe. The heights
 * worked out before the build are shared with the dimensions, which are drawn after the pipe is
 * made.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/pipe_entities.h"
#include "pipes/round_pipe_builders.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pipes {

namespace {

struct EllipticCutPlacement {
    double d = 0.0;
    double k = 0.0;
    double x0 = 0.0;
    double y0 = 0.0;
    double bottom_rise = 0.0;    // hb
    double bottom_height = 0.0;  // zb
    double top_height = 0.0;     // ztop
};

// The top cut's directions turned about z by -Rel.
SPAvector turned_by_relative_angle(const SPAvector& v, double rel)
{
    return v * rotate_transf(-rel, SPAvector(0, 0, 1));
}

void add_elliptic_cut_dimensions(const EllipticCutPlacement& at, double slope_bottom, double slope_top,
                                 double relative_angle, double t, int measure)
{
    const SPAvector x(1, 0, 0);
    const SPAvector y(0, 1, 0);
    const SPAvector z(0, 0, 1);
    const double d = at.d;
    const double sb = slope_bottom * degrees_to_radians;
    const double st = slope_top * degrees_to_radians;
    const double rel = relative_angle * degrees_to_radians;
    const SPAposition ob(at.x0, at.y0, at.bottom_height);
    const SPAposition ot(at.x0, at.y0, at.top_height);
    PipeDimensions dims(d);
    const double g = dims.offset();
    // Keeps its sign, unlike bottom_rise: the bottom cut is higher at +x for a positive slope and
    // lower there for a negative one.
    const double hs = d / 2.0 * std::tan(sb);
    dims.distance(ob, ot, ob + (d / 2.0 + 2.0 * g) * x, 1, 2);
    // The bottom cut's lowest point is at bottom_height - bottom_rise = 10, so the line lies one
    // offset below it at every slope.
    dims.distance(ob + SPAvector(-d / 2.0, 0, -hs), ob + SPAvector(d / 2.0, 0, hs), SPAposition(at.x0, at.y0, 10 - g),
                  0, 2);
    dims.distance(ob - (at.k * d / 2.0) * y, ob + (at.k * d / 2.0) * y, ob - g * z, 0, 1);
    if (std::abs(sb) > SPAresnor) {
        const SPAvector along(std::cos(sb), 0, std::sin(sb));
        const double reach = d / (2.0 * std::cos(sb));
        DimensionLeg first{ob, ob + reach * x};
        DimensionLeg second{ob, ob + SPAvector(d / 2.0, 0, hs)};
        // For a negative slope both legs move to the -x side, which keeps the turn from first to
        // second in the same sense. The level leg has the slanted leg's length: with d = 100 and
        // 45 degrees, 70.7.
        if (sb < 0.0) {
            first = {ob, ob + SPAvector(-d / 2.0, 0, -hs)};
            second = {ob, ob - reach * x};
        }
        dims.angle_in_plane(first, second, ob + (reach + g) * along,
                            {ob, ob + along, ob + SPAvector(-std::sin(sb), 0, std::cos(sb))});
    }
    if (std::abs(st) > SPAresnor) {
        const double reach = d / (2.0 * std::cos(st));
        DimensionLeg first{ot, ot + turned_by_relative_angle(SPAvector(d / 2.0, 0, -d / 2.0 * std::tan(st)), rel)};
        DimensionLeg second{ot, ot + turned_by_relative_angle(SPAvector(reach, 0, 0), rel)};
        if (st < 0.0) {
            first = {ot, ot - turned_by_relative_angle(SPAvector(reach, 0, 0), rel)};
            second = {ot, ot + turned_by_relative_angle(SPAvector(-d / 2.0, 0, d / 2.0 * std::tan(st)), rel)};
        }
        const SPAvector along = turned_by_relative_angle(SPAvector(std::cos(st), 0, -std::sin(st)), rel);
        dims.angle_in_plane(
            first, second, ot + (d / 2.0 + g) * along,
            {ot, ot + along, ot + turned_by_relative_angle(SPAvector(std::sin(st), 0, std::cos(st)), rel)});
    }
    if (std::abs(rel) > SPAresnor) {
        // Both choices point along +x and differ in leg length alone, so the angle is the same.
        const SPAvector tilt = std::abs(st) > SPAresnor ? SPAvector(d / 2.0, 0, 0) : SPAvector(1, 0, 0);
        dims.angle({ot, ot + turned_by_relative_angle(tilt, rel)}, {ot, ot + SPAvector(d / 2.0, 0, 0)},
                   ot + (d / 2.0 + g) * x, 0);
    }
    // Picks the end of the d axis where the bottom cut is lowest. With d = 100, a slope of 20 and
    // t = 4, the span from -50 goes to -46 for measure 0 and to -54 for 2, while 1 runs from -48
    // to -52.
    const double xe = slope_bottom >= 0.0 ? -d / 2.0 : d / 2.0;
    const double inward = xe < 0.0 ? 1.0 : -1.0;
    double from = xe;
    double to = xe + inward * t;
    if (measure == 2) {
        to = xe - inward * t;
    } else if (measure != 0) {
        from = xe + inward * t / 2.0;
        to = xe - inward * t / 2.0;
    }
    dims.distance(SPAposition(at.x0 + from, at.y0, at.bottom_height), SPAposition(at.x0 + to, at.y0, at.bottom_height),
                  SPAposition(at.x0, at.y0, 10 - g / 2.0), 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObject05Elliptic(double d, double k, double x0, double y0, double h, double slope_bottom,
                                double slope_top, double relative_angle, double t, const RoundSplitFlags& splits,
                                int measure)
{
    // The wall is tested against the ellipse's tightest radius of curvature, not half its short
    // axis. With d = 100 and k = 0.5 that is 50 * 50 / 200 = 12.5, so t = 15 is refused with
    // measure 0. The size test comes first and keeps the divisor above zero.
    if (!finite_values({x0, y0, relative_angle, t}) || !sizes_at_least_smallest({d, k, h}) ||
        !usable_slope_degrees(slope_bottom) || !usable_slope_degrees(slope_top) || t < 0.0 || measure < 0 ||
        measure > 2 ||
        !wall_fits_inside(std::min(d, k * d) * std::min(d, k * d) / (2.0 * std::max(d, k * d)), t, measure))
        return false;
    const double sb = slope_bottom * degrees_to_radians;
    const double st = slope_top * degrees_to_radians;
    const double rel = relative_angle * degrees_to_radians;
    EllipticCutPlacement at;
    at.d = d;
    at.k = k;
    at.x0 = x0;
    at.y0 = y0;
    // The extra 10 at the bottom and 20 in the length leave raw tube beyond the cuts. With x0 = 0,
    // d = 100, h = 200, a bottom slope of 45 and a level top, the rise is 50, the cut centres are
    // at 60 and 260, and the tube is 270 long.
    at.bottom_rise = d * std::abs(std::tan(sb)) * 0.5;
    const double top_rise = d * std::abs(std::tan(st)) * 0.5;
    at.bottom_height = at.bottom_rise + 10.0;
    at.top_height = at.bottom_height + h;
    const double length = top_rise + at.bottom_rise + h + 20.0;
    const double seam = seam_angle_of_splits(splits);
    const SPAposition bottom_centre(x0, y0, at.bottom_height);
    const SPAposition top_centre(x0, y0, at.top_height);
    // A positive slope lowers the top cut towards +x before the turn by -rel, while the bottom cut
    // rises there. Both normals point away from the kept part, as keep_pieces_between_planes
    // expects.
    const SPAunit_vector top_normal =
        normalise(SPAvector(std::sin(st) * std::cos(rel), -std::sin(st) * std::sin(rel), std::cos(st)));
    const SPAunit_vector bottom_outward = normalise(SPAvector(std::sin(sb), 0, -std::cos(sb)));

    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            BODY* tube = skin_between_ellipses(SPAposition(0, 0, 0), SPAposition(0, 0, length), d, k, seam, false);
            if (tube == nullptr)
                fail_pipe_build("the elliptic tube could not be skinned");
            // The split lines run the raw tube's full length before the cuts.
            bool seam_seen = false;
            for (int i = 0; i < 4; ++i) {
                if (!splits[static_cast<std::size_t>(i)])
                    continue;
                if (!seam_seen) {
                    seam_seen = true;  // the first set flag is the seam itself
                    continue;
                }
                // At quarter turns the ellipse's parameter equals the true angle, so these points
                // are the ends of its axes: with d = 100 and k = 0.5, 90 degrees gives (0, 25).
                const double a = i * std::numbers::pi / 2.0;
                const double px = d / 2.0 * std::cos(a);
                const double py = k * d / 2.0 * std::sin(a);
                split_last_face_along_line(tube, SPAposition(px, py, 0), SPAposition(px, py, length));
            }
            // Imprinting removes nothing; it divides the faces along both planes so that each lies
            // wholly on one side. Sorting the faces before both imprints could discard one that
            // reaches across a plane.
            imprint_plane_cut(tube, top_centre, top_normal);
            imprint_plane_cut(tube, bottom_centre, bottom_outward);
            BODY* sheet = keep_pieces_between_planes(tube, {{top_centre, top_normal}, {bottom_centre, bottom_outward}});
            // No null check is needed, since keeping no face raises. The side is read from the
            // rebuilt sheet, whose first face need not be the raw tube's.
            const int side = thicken_side_for_measure(sheet, measure, bottom_centre, top_centre);
            pipes.push_back(wrap_sheet_into_pipe(sheet, t, side));
        },
        [&](const std::vector<pipe*>&) {
            add_elliptic_cut_dimensions(at, slope_bottom, slope_top, relative_angle, t, measure);
        });
}

}  // namespace pipes
