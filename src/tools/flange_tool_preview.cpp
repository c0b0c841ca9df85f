#include "tools/flange_tool_preview.h"

#include <cmath>
#include <numbers>

namespace flange_preview {

namespace {

constexpr double preview_pi = std::numbers::pi;

// Turns v by angle about the unit axis k (right-handed).
SPAvector rotated(const SPAvector& v, const SPAvector& k, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return v * c + (k * v) * s + k * ((k % v) * (1.0 - c));
}

}  // namespace

double snapped_angle(double radians)
{
    for (const double exact : {0.0, preview_pi / 2.0, preview_pi, 3.0 * preview_pi / 2.0, 2.0 * preview_pi})
        if (std::fabs(radians - exact) <= 1e-8)
            return exact;
    return radians;
}

bool length_dimension_shown(int length_method, double angle_radians)
{
    const double a = snapped_angle(angle_radians);
    if (length_method == 0)
        return a != preview_pi / 2.0 && a != 3.0 * preview_pi / 2.0;
    if (length_method == 1)
        return a != 0.0 && a != preview_pi && a != 2.0 * preview_pi;
    return true;
}

Preview compute(const EdgeFrame& frame, const Values& values)
{
    Preview p;
    const double a = snapped_angle(values.angle_radians);
    const double length = frame.edge.len();
    const SPAunit_vector u = normalise(frame.edge);
    const SPAvector n = frame.normal;
    const SPAvector d = frame.in_plane;
    const double t = frame.thickness, r = values.inner_radius;
    // The flat's reference face has its material below it (against the
    // normal): the bend turns up about a centre the inner radius above that
    // face, or, flipped, down about one the inner radius below the other
    // face.
    const SPAposition centre = values.flipped ? frame.start - (r + t) * n : frame.start + r * n;
    const double turn = values.flipped ? a : -a;
    const SPAposition e0 = centre + rotated(frame.start - centre, u, turn);
    const SPAvector D = rotated(d, u, turn);
    const SPAvector N2 = rotated(D, u, preview_pi / 2.0);
    p.flange_direction = normalise(D);
    p.flange_normal = normalise(N2);

    const double first = values.first, second = values.second;
    SPAposition s, e;
    switch (values.position_mode) {
    case 0:
        s = e0 + first * u;
        e = s + second * u;
        break;
    case 1:
        s = e0 + ((length - first) / 2.0) * u;
        e = s + first * u;
        break;
    case 2:
        e = e0 + frame.edge - second * u;
        s = e - first * u;
        break;
    default:
        s = e0 + first * u;
        e = e0 + frame.edge - second * u;
        break;
    }
    // The direction the flange length is measured in, by the length method.
    const SPAvector measured_along = values.length_method == 0 ? SPAvector(d) : values.length_method == 1 ? n : D;
    const SPAvector back = -values.setback * d;
    double lf = values.flat_length;
    // A length measured from the user's origin, which the relief does not
    // move: the flat grows by what the set-back takes off along the
    // measuring direction, as the built length line makes it.
    if (values.user_origin && values.has_origin && values.setback != 0.0 &&
        length_dimension_shown(values.length_method, a)) {
        const double rise = D % measured_along;
        if (std::fabs(rise) > 1e-12)
            lf += values.setback * (SPAvector(d) % measured_along) / rise;
    }
    p.outline = {s + back, e + back, e + lf * D + back, s + lf * D + back};
    // The new flat's other face, a thickness along its normal.
    const SPAvector across = t * N2;
    for (std::size_t i = 0; i < 4; ++i)
        p.offset_outline[i] = p.outline[i] + across;

    // Position dimensions: the flange's ends projected onto the edge line.
    const SPAposition edge_end = frame.start + frame.edge;
    const auto on_edge = [&](const SPAposition& q) { return frame.start + ((q - frame.start) % u) * u; };
    const SPAposition s_on = on_edge(p.outline[0]), e_on = on_edge(p.outline[1]);
    switch (values.position_mode) {
    case 0:
        p.first = {true, frame.start, s_on};
        p.second = {true, s_on, e_on};
        break;
    case 1:
        p.first = {true, s_on, e_on};
        break;
    case 2:
        p.first = {true, s_on, e_on};
        p.second = {true, e_on, edge_end};
        break;
    default:
        p.first = {true, frame.start, s_on};
        p.second = {true, e_on, edge_end};
        break;
    }
    // The flange length: from the far edge back along the measuring
    // direction by the typed length.
    if (length_dimension_shown(values.length_method, a) && (!values.user_origin || values.has_origin)) {
        const SPAvector& direction = measured_along;
        // The far corner on the face the length is measured to.
        const SPAposition far = values.end_reference == 0 ? p.outline[3] : p.offset_outline[3];
        if (values.user_origin) {
            // Measured from the user's origin, taken into the dimension's line.
            p.length = {true, far - ((far - values.origin) % direction) * direction, far};
            p.origin_marked = true;
            p.origin = values.origin;
        } else {
            const double along = (far - (values.end_reference == 0 ? p.outline[0] : p.offset_outline[0])) % direction;
            const double sign = along < 0.0 ? -1.0 : 1.0;
            p.length = {true, far - sign * values.typed_length * direction, far};
        }
    }
    return p;
}

SPAposition origin_offsets(const EdgeFrame& frame, const SPAposition& point)
{
    const SPAvector e1 = normalise(SPAvector(frame.in_plane));
    const SPAvector e2 = normalise(SPAvector(frame.normal));
    const SPAvector from_start = point - frame.start;
    // e1 and e2 are square to each other, so the feet on their lines are the
    // plain projections; a foot within 1e-8 of the start counts as ahead.
    const auto signed_offset = [](double along) {
        const double magnitude = std::fabs(along);
        return magnitude > 1e-8 && along < 0.0 ? -magnitude : magnitude;
    };
    return {signed_offset(from_start % e1), signed_offset(from_start % e2), 0.0};
}

}  // namespace flange_preview
