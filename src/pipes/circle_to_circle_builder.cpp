/*
 * Builds a round transition from a level circle at the origin to a circle at (dx, dy, h) that may
 * be tilted and turned. Input is checked and both circle frames are worked out first, because the
 * two callbacks given to run_pipe_build read them by reference. The first callback skins, splits
 * and thickens the sheet; the second draws the dimensions from the same placement once the pipe
 * exists.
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

struct CircleToCirclePlacement {
    SPAposition bottom_centre;  // Pb
    SPAposition top_centre;     // Pt
    SPAunit_vector top_x;       // xt
    SPAunit_vector top_y;       // yt
    SPAunit_vector top_z;       // zt
};

void add_circle_to_circle_dimensions(const CircleToCirclePlacement& at, double dt, double db, double slope,
                                     double rotate, double dx, double dy, double t, int measure)
{
    const SPAvector x(1, 0, 0);
    const SPAvector y(0, 1, 0);
    const SPAvector z(0, 0, 1);
    const SPAposition& pb = at.bottom_centre;
    const SPAposition& pt = at.top_centre;
    PipeDimensions dims(db);
    const double doff = dims.offset();
    const double ymax = std::max(dy + dt / 2.0, db / 2.0);
    const double xmax = std::max(dx + dt / 2.0, db / 2.0);
    if (std::abs(dx) > SPAresabs)
        dims.distance(pb, pt, pb - (ymax + doff) * y, 0, 0);
    if (std::abs(dy) > SPAresabs)
        dims.distance(pb, pt, pb + (xmax + doff) * x, 1, 0);
    const double h3 = (dt / 2.0 < db / 2.0 ? db / 2.0 : dt / 2.0) + doff;
    dims.distance_in_plane(pb, pt, pb + h3 * x, 1, {pb, pb + x, pb + z});
    dims.distance(pb - (db / 2.0) * x, pb + (db / 2.0) * x, pb - doff * z, 0, 2);
    dims.distance_in_plane(pt + (dt / 2.0) * at.top_x, pt - (dt / 2.0) * at.top_x, pt + doff * at.top_z, 0,
                           {pt, pt + at.top_x, pt + at.top_z});
    // A positive slope tips top_x below x and a negative one lifts it above, so swapping the legs
    // keeps the turn from first to second in the same sense within the given plane. At 90 degrees
    // top_x runs along -z, and pt, top_x and z no longer span a plane.
    if (std::abs(slope) > SPAresnor && slope != 90.0) {
        DimensionLeg first{pt, pt + (dt / 2.0) * at.top_x};
        DimensionLeg second{pt, pt + (dt / 2.0) * x};
        if (slope < 0.0)
            std::swap(first, second);
        dims.angle_in_plane(first, second, pt + (dt / 2.0 + doff) * at.top_x, {pt, pt + at.top_x, pt + z});
    }
    if (std::abs(rotate) > SPAresnor) {
        DimensionLeg first{pt, pt + (dt / 2.0) * y};
        DimensionLeg second{pt, pt + (dt / 2.0) * at.top_y};
        if (rotate < 0.0)
            std::swap(first, second);
        dims.angle_in_plane(first, second, pt + (dt / 2.0 + doff) * at.top_y, {pt, pt + at.top_y, pt + at.top_z});
    }
    // The span follows the metal: with db = 100 and t = 4 it runs from x = 50 to 46 for measure 0,
    // 48 to 52 for 1 and 50 to 54 for 2.
    SPAposition from = pb + (db / 2.0) * x;
    SPAposition to = pb + (db / 2.0 - t) * x;
    if (measure == 1) {
        from = pb + (db / 2.0 - t / 2.0) * x;
        to = pb + ((db + t) / 2.0) * x;
    } else if (measure == 2) {
        to = pb + (db / 2.0 + t) * x;
    }
    dims.distance(from, to, pb - (doff / 2.0) * z, 0, 2);
    dims.finish();
}

}  // namespace

bool CreatePipeObjectCirCir(double dt, double db, double h, double slope, double rotate, double dx, double dy, double t,
                            const RoundSplitFlags& splits, int measure)
{
    // The smaller circle decides whether the wall fits: diameters 100 and 60 leave a radius of 30,
    // so t = 40 is refused with measure 0 but passes with 1, where 20 grows inwards.
    if (!finite_values({slope, rotate, dx, dy}) || !sizes_at_least_smallest({dt, db, h, t}) || measure < 0 ||
        measure > 2 || !wall_fits_inside(std::min(db, dt) / 2.0, t, measure))
        return false;
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    CircleToCirclePlacement at;
    at.bottom_centre = SPAposition(0, 0, 0);
    at.top_centre = SPAposition(dx, dy, h);
    // The rotation turns y about the already sloped x, so the two stay square to each other. A
    // slope of 30 gives top_x = (0.866, 0, -0.5) and, without rotation, top_z = (0.5, 0, 0.866).
    at.top_x = x * rotate_transf(slope * degrees_to_radians, y);
    at.top_y = y * rotate_transf(rotate * degrees_to_radians, at.top_x);
    at.top_z = normalise(at.top_x * at.top_y);
    const SPAtransf bottom_frame = coordinate_transf(at.bottom_centre, x, y);
    const SPAtransf top_frame = coordinate_transf(at.top_centre, at.top_x, at.top_y);
    const double seam = seam_angle_of_splits(splits);

    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            BODY* sheet = skin_between_circles(bottom_frame, top_frame, db, dt, seam, false);
            if (sheet == nullptr)
                fail_pipe_build("the transition could not be skinned");
            add_round_split_lines(sheet, bottom_frame, top_frame, db, dt, splits);
            // The side depends on which way the skinned face's normal points, so it is read from
            // the sheet before thickening.
            const int side = thicken_side_for_measure(sheet, measure, at.bottom_centre, at.top_centre);
            pipes.push_back(wrap_sheet_into_pipe(sheet, t, side));
        },
        [&](const std::vector<pipe*>&) {
            add_circle_to_circle_dimensions(at, dt, db, slope, rotate, dx, dy, t, measure);
        });
}

}  // namespace pipes
