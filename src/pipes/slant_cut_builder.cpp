#include "model/neighbours/dimensions_neighbour.h"
#include "pipes/pipe_entities.h"
#include "pipes/round_pipe_builders.h"
#include "pipes/sheet_operations.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/number_text.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace pipes {

namespace {

struct SlantCutPlacement {
    SPAposition bottom_centre;  // U, the bottom cut's centre on the axis
    SPAposition top_centre;     // V = U + h z
    SPAunit_vector bottom_x;    // x axis of the bottom cut's frame
    SPAunit_vector bottom_normal;
    SPAunit_vector top_x;
    SPAunit_vector top_normal;
};

void add_slant_cut_dimensions(const SlantCutPlacement& at, double d1, double slope_bottom, double slope_top,
                              double relative_angle, double t, int measure)
{
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector z(0, 0, 1);
    const SPAposition& u = at.bottom_centre;
    const SPAposition& v = at.top_centre;
    PipeDimensions dims(d1);
    const double off = dims.offset();
    const double sb = slope_bottom * degrees_to_radians;
    const double st = slope_top * degrees_to_radians;
    const double a_b = d1 / (2.0 * std::cos(sb));
    const double a_t = d1 / (2.0 * std::cos(st));
    dims.distance(u, v, u + (d1 / 2.0 + 2.0 * off) * x, 1, 2);
    dims.distance(u - a_b * at.bottom_x, u + a_b * at.bottom_x, u - (std::abs(std::tan(sb)) * d1 / 2.0 + off) * z, 0,
                  2);
    if (slope_bottom != 0.0) {
        DimensionLeg first{u, u + a_b * x};
        DimensionLeg second{u, u + a_b * at.bottom_x};
        if (slope_bottom < 0.0) {
            first = {u, u - a_b * at.bottom_x};
            second = {u, u - a_b * x};
        }
        dims.angle_in_plane(first, second, u + (a_b + off) * at.bottom_x, {u, u + at.bottom_x, u + at.bottom_normal});
    }
    // The top tilt direction on the horizontal: x_t turned back by the slope.
    SPAvector level = at.top_x - (at.top_x % z) * z;
    const SPAunit_vector w = is_zero(level) ? at.top_x : normalise(level);
    if (slope_top != 0.0) {
        // A negative slope mirrors the legs as at the bottom cut: both turn
        // to the other side and change order, so the angle keeps its sense
        // and stands where the cut drops.
        DimensionLeg first{v, v + a_t * at.top_x};
        DimensionLeg second{v, v + a_t * w};
        if (slope_top < 0.0) {
            first = {v, v - a_t * w};
            second = {v, v - a_t * at.top_x};
        }
        dims.angle_in_plane(first, second, v + (d1 / 2.0 + off) * at.top_x, {v, v + at.top_x, v + at.top_normal});
    }
    if (relative_angle != 0.0) {
        DimensionLeg first{v, v + w};
        DimensionLeg second{v, v + (d1 / 2.0) * x};
        if (relative_angle < 0.0)
            std::swap(first, second);
        dims.angle(first, second, v + (d1 / 2.0 + off) * x, 0);
    }
    const SPAunit_vector a = slope_bottom >= 0.0 ? SPAunit_vector(-1, 0, 0) : SPAunit_vector(1, 0, 0);
    SPAposition from = u + (d1 / 2.0) * a;
    SPAposition to = u + (d1 / 2.0 - t) * a;
    if (measure == 1) {
        from = u + (d1 / 2.0 - t / 2.0) * a;
        to = u + ((d1 + t) / 2.0) * a;
    } else if (measure == 2) {
        to = u + (d1 / 2.0 + t) * a;
    }
    dims.distance(from, to, u - ((std::abs(std::tan(sb)) * d1 + off) / 2.0) * z, 0, 2);
    dims.finish();
}

// The raw tube and its two cut planes, as the builder makes them: the tube
// runs from the bottom circle at the base plane to the top circle `length`
// above it, long enough for both cuts.
struct SlantCutTube {
    SPAtransf bottom_frame;
    SPAtransf top_frame;
    SlantCutPlacement at;
};

SlantCutTube slant_cut_tube(double d1, double d2, double x_offset, double y_offset, double h, double slope_bottom,
                            double slope_top, double relative_angle)
{
    const double sb = slope_bottom * degrees_to_radians;
    const double st = slope_top * degrees_to_radians;
    const double rel = relative_angle * degrees_to_radians;
    const double eb = std::abs(std::tan(sb)) * d1 / 2.0;
    const double et = std::abs(std::tan(st)) * d2 / 2.0;
    const double length = h + eb + et + 20.0;
    const SPAposition origin(0, 0, 0);
    const SPAunit_vector x(1, 0, 0);
    const SPAunit_vector y(0, 1, 0);
    const SPAunit_vector z(0, 0, 1);
    const SPAposition top = origin + x_offset * x + y_offset * y + length * z;
    const SPAvector sideways(top.x(), top.y(), 0.0);
    const SPAunit_vector u = is_zero(sideways) ? x : normalise(sideways);
    SlantCutTube tube;
    tube.bottom_frame = coordinate_transf(origin, u, y);
    tube.top_frame = coordinate_transf(top, x, y);

    SlantCutPlacement& at = tube.at;
    at.bottom_centre = origin + x_offset * x + y_offset * y + (eb + 10.0) * z;
    at.top_centre = at.bottom_centre + h * z;
    // The top cut: the axes turned by the relative angle about -z, then by
    // the top slope about the turned y axis.
    const SPAtransf turn = rotate_transf(rel, -z);
    SPAunit_vector xt = x * turn;
    SPAunit_vector yt = y * turn;
    SPAunit_vector zt = z * turn;
    const SPAtransf tilt_top = rotate_transf(st, yt);
    at.top_x = xt * tilt_top;
    at.top_normal = zt * tilt_top;
    const SPAtransf tilt_bottom = rotate_transf(sb, -y);
    at.bottom_x = u * tilt_bottom;
    at.bottom_normal = z * tilt_bottom;
    return tube;
}

// Where the line from `from` along `along` meets the plane, as a multiple of
// `along`; nothing when the line runs along the plane.
std::optional<double> line_meets_plane(const SPAposition& from, const SPAvector& along, const SPAposition& on_plane,
                                       const SPAunit_vector& normal)
{
    const double across = along % normal;
    if (std::abs(across) <= 1e-9 * along.len())
        return std::nullopt;
    return ((on_plane - from) % normal) / across;
}

}  // namespace

std::string slant_cuts_refusal(double d1, double d2, double x_offset, double y_offset, double h,
                               double slope_bottom, double slope_top, double relative_angle)
{
    const SlantCutTube tube = slant_cut_tube(d1, d2, x_offset, y_offset, h, slope_bottom, slope_top, relative_angle);
    const std::string refusal = "The cuts sloped by " + services::ddx_double_to_text(slope_bottom) + " and " +
                                services::ddx_double_to_text(slope_top) +
                                " degrees cross inside the tube of height " + services::ddx_double_to_text(h) +
                                ": the bottom cut must stay below the top cut all round.";
    // The tube's lines from rim to rim, a degree apart: along each the
    // bottom cut must come first.
    constexpr int lines = 360;
    for (int i = 0; i < lines; ++i) {
        const double phi = 2.0 * std::numbers::pi * i / lines;
        const SPAposition rim_bottom = SPAposition(d1 / 2.0 * std::cos(phi), d1 / 2.0 * std::sin(phi), 0.0) *
                                       tube.bottom_frame;
        const SPAposition rim_top = SPAposition(d2 / 2.0 * std::cos(phi), d2 / 2.0 * std::sin(phi), 0.0) *
                                    tube.top_frame;
        const SPAvector along = rim_top - rim_bottom;
        const auto bottom = line_meets_plane(rim_bottom, along, tube.at.bottom_centre, tube.at.bottom_normal);
        const auto top = line_meets_plane(rim_bottom, along, tube.at.top_centre, tube.at.top_normal);
        if (!bottom || !top || !(*top - *bottom > 1e-9) || *bottom < 0.0 || *top > 1.0)
            return refusal;
    }
    return {};
}

bool CreatePipeObject05(double d1, double d2, double x_offset, double y_offset, double h, double slope_bottom,
                        double slope_top, double relative_angle, double t, const RoundSplitFlags& splits, int measure)
{
    if (!finite_values({x_offset, y_offset, relative_angle, t}) || !sizes_at_least_smallest({d1, d2, h}) ||
        !usable_slope_degrees(slope_bottom) || !usable_slope_degrees(slope_top) || t < 0.0 || measure < 0 ||
        measure > 2 || !wall_fits_inside(std::min(d1, d2) / 2.0, t, measure))
        return false;
    if (!slant_cuts_refusal(d1, d2, x_offset, y_offset, h, slope_bottom, slope_top, relative_angle).empty())
        return false;
    const double seam = seam_angle_of_splits(splits);
    const SlantCutTube tube = slant_cut_tube(d1, d2, x_offset, y_offset, h, slope_bottom, slope_top, relative_angle);
    const SPAtransf& bottom_frame = tube.bottom_frame;
    const SPAtransf& top_frame = tube.top_frame;
    const SlantCutPlacement& at = tube.at;

    return run_pipe_build(
        [&](std::vector<pipe*>& pipes) {
            BODY* tube = skin_between_circles(bottom_frame, top_frame, d1, d2, seam, false);
            if (tube == nullptr)
                fail_pipe_build("the tube could not be skinned");
            // The split lines run the raw tube's full length before the cuts:
            // a cut face no longer reaches from rim to rim.
            add_round_split_lines(tube, bottom_frame, top_frame, d1, d2, splits);
            imprint_plane_cut(tube, at.top_centre, at.top_normal);
            imprint_plane_cut(tube, at.bottom_centre, normalise(-at.bottom_normal));
            BODY* sheet = keep_pieces_between_planes(
                tube, {{at.top_centre, at.top_normal}, {at.bottom_centre, normalise(-at.bottom_normal)}});
            const int side = thicken_side_for_measure(sheet, measure, at.bottom_centre, at.top_centre);
            pipes.push_back(wrap_sheet_into_pipe(sheet, t, side));
        },
        [&](const std::vector<pipe*>&) {
            add_slant_cut_dimensions(at, d1, slope_bottom, slope_top, relative_angle, t, measure);
        });
}

}  // namespace pipes
