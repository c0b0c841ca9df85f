/*
 * Builds a single pipe from a sheet skinned between a level base circle at the origin and a top
 * circle that is shifted, raised and tilted. The placement of both circles is worked out once,
 * before the build, and serves the sheet and the dimensions alike. The sheet lies at the entered
 * diameters whatever the measure; the measure acts through the thicken side, chosen after the
 * split lines are in and before wrapping.
 */
#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/pipe_entities.h"
#include "pipes/round_pipe_builders.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/topology/body.h"

#include <algorithm>
#include <cmath>

namespace pipes {

namespace {

struct ObliqueConePlacement {
    SPAposition bottom_centre;  // O
    SPAposition top_centre;     // C
    SPAunit_vector along;       // u: the displacement's direction on the base plane
    SPAunit_vector top_x;       // u'
    SPAunit_vector top_normal;  // n
    double displacement = 0.0;
};

void add_oblique_cone_dimensions(const ObliqueConePlacement& at, double db, double dt, double dx, double dy, double t,
                                 int measure)
{
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    const SPAunit_vector z(0, 0, 1);
    const SPAposition& o = at.bottom_centre;
    const SPAposition& c = at.top_centre;
    PipeDimensions dims(std::min(db, dt));
    const double off = dims.offset();
    if (std::abs(dx) > SPAresabs)
        dims.distance_in_plane(o, c, c + 2.0 * off * z, 0, {c, c - x, c + z});
    if (std::abs(dy) > SPAresabs)
        dims.distance_in_plane(o, c, c + 2.0 * off * z, 0, {c, c - y, c + z});
    // The height line has to clear whichever circle reaches further on the displaced side. With db
    // 100, dt 40 and displacement 50 the top reaches 70, so r is 20; at displacement 10 it reaches
    // 30, short of the base's 50, and r is 50.
    const double r = dt / 2.0 + at.displacement >= db / 2.0 ? dt / 2.0 : db / 2.0;
    const DimensionPlanePoints upright{o, o + at.along, o + z};
    dims.distance_in_plane(o, c, o + (at.displacement + r + off) * at.along, 1, upright);
    dims.distance_in_plane(o - (db / 2.0) * at.along, o + (db / 2.0) * at.along, o - 2.0 * off * z, 0, upright);
    const double off2 = (dx != 0.0 || dy != 0.0) ? 3.0 * off : 2.0 * off;
    dims.distance_in_plane(c + (dt / 2.0) * at.top_x, c - (dt / 2.0) * at.top_x, c + off2 * at.top_normal, 0,
                           {c, c + at.top_x, c + at.top_normal});
    // The wall shown depends on the measure: with db 100 and t 4 it spans 50 to 46 for 0, 48 to 52
    // for 1 and 50 to 54 for 2.
    SPAposition from(db / 2.0, 0, 0);
    SPAposition to(db / 2.0 - t, 0, 0);
    if (measure == 1) {
        from = SPAposition(db / 2.0 - t / 2.0, 0, 0);
        to = SPAposition((db + t) / 2.0, 0, 0);
    } else if (measure == 2) {
        to = SPAposition(db / 2.0 + t, 0, 0);
    }
    dims.distance(from, to, o - (off2 / 2.0) * z, 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObject02(double db, double dt, double dx, double dy, double h, double tilt, double t,
                        const RoundSplitFlags& splits, int measure)
{
    // The wall is tested against the narrower end, since one thickness serves both.
    if (!finite_values({dx, dy, tilt, t}) || !sizes_at_least_smallest({db, dt, h}) || t < 0.0 || measure < 0 ||
        measure > 2 || !wall_fits_inside(std::min(db, dt) / 2.0, t, measure))
        return false;
    const double seam = seam_angle_of_splits(splits);
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector z(0, 0, 1);
    ObliqueConePlacement at;
    at.bottom_centre = SPAposition(0, 0, 0);
    at.top_centre = SPAposition(dx, dy, h);
    const SPAvector sideways(dx, dy, 0.0);
    // Without a shift there is no direction to normalise, so x stands in and the tilt turns about
    // y.
    at.along = is_zero(sideways) ? x : normalise(sideways);
    at.displacement = sideways.len();
    const SPAunit_vector p = normalise(z * at.along);
    const double tilt_radians = tilt * degrees_to_radians;
    // A positive tilt lowers the top rim on the displaced side: 30 degrees with along = x gives
    // top_x (0.87, 0, -0.5) and top_normal (0.5, 0, 0.87).
    at.top_x = normalise(at.along * std::cos(tilt_radians) - z * std::sin(tilt_radians));
    at.top_normal = normalise(z * std::cos(tilt_radians) + at.along * std::sin(tilt_radians));
    // Both frames have p as their second axis, so one seam or split angle names matching points on
    // the two rims.
    const SPAtransf bottom_frame = coordinate_transf(at.bottom_centre, at.along, p);
    const SPAtransf top_frame = coordinate_transf(at.top_centre, at.top_x, p);

    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            BODY* sheet = skin_between_circles(bottom_frame, top_frame, db, dt, seam, false);
            if (sheet == nullptr)
                fail_pipe_build("the cone could not be skinned");
            add_round_split_lines(sheet, bottom_frame, top_frame, db, dt, splits);
            const int side = thicken_side_for_measure(sheet, measure, at.bottom_centre, at.top_centre);
            pipes.push_back(wrap_sheet_into_pipe(sheet, t, side));
        },
        [&](const std::vector<pipe*>&) { add_oblique_cone_dimensions(at, db, dt, dx, dy, t, measure); });
}

}  // namespace pipes
