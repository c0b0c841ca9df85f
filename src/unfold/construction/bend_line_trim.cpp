/*
 * Lengthens a bend line at both ends, collects its crossings with the lines and arcs of a loop,
 * and moves the ends to the outermost ones. TrimBendLine reads the extension from the settings
 * profile on each call that passes its first checks, then ranks the crossings by their distance
 * from a point before the start. The caller's points are written only after the last check, so an
 * early return leaves them as they were.
 */
#include "unfold/construction/bend_line_trim.h"

#include <algorithm>
#include <cmath>

#include "platform/services/c_locale.h"
#include "platform/services/settings_profile.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_point_array.h"

namespace {

constexpr double default_extra_length = 12.0;
constexpr double smallest_extra_length = 1e-5;
// Far beyond any sheet; keeps the extended segment's arithmetic finite.
constexpr double largest_extra_length = 1e6;
constexpr double shortest_bend_line = 1e-6;

// dir must be the unit vector from start to end; otherwise by would not be a length and the ends
// could move inwards.
GeLine extended(const GePoint4& start, const GePoint4& end, const GeVector3& dir, double by)
{
    return GeLine(start.SubtractVector(dir.Scaled(by)), end.AddVector(dir.Scaled(by)));
}

}  // namespace

double read_bend_line_extra_length()
{
    auto& profile = services::SettingsProfile::current();
    const auto text = profile.raw_text(bend_line_trim_section, bend_line_trim_setting);
    if (!text) {
        profile.set_double(bend_line_trim_section, bend_line_trim_setting, default_extra_length);
        return default_extra_length;
    }
    const double value = services::c_atof(*text);
    if (!std::isfinite(value))
        return default_extra_length;  // "nan" or "inf" would pass any floor test
    return std::clamp(value, smallest_extra_length, largest_extra_length);
}

bool TrimBendLine(GePoint4& start, GePoint4& end, const GeBoundedCurve* loop)
{
    if (loop == nullptr || start.AsVector().IsEqual(end, ge::point_tol))
        return false;
    const double len = end.Subtract(start).Length();
    if (len < shortest_bend_line)
        return false;
    const GeVector3 dir = end.Subtract(start).Normalized();

    GeLine line = extended(start, end, dir, read_bend_line_extra_length());
    GePointArray crossings;
    for (int i = 0; i < loop->GetCurveCount(); ++i) {
        const GeCurve* curve = loop->GetCurve(i);
        if (const auto* edge = dynamic_cast<const GeLine*>(curve)) {
            GePoint4 p;
            if (edge->GetSegmentIntersection(line, p))
                crossings.Add(p);
        } else if (const auto* arc = dynamic_cast<const GeArc*>(curve)) {
            const GePoint4 c = arc->GetCentre();
            // A tenth of the nearer end's distance keeps a radial segment from reaching the
            // centre: ends at 50 and 80 from it give m = 5 and a segment from 45 to 85.
            const double m = 0.1 * std::min(start.Subtract(c).Length(), end.Subtract(c).Length());
            // Built from the original ends, not from the current line, so the extensions of
            // several arcs do not add up.
            line = extended(start, end, dir, m);
            arc->GetRadialLineCrossing(&line, crossings);
        }
    }
    if (crossings.GetSize() < 2)
        return false;

    // The outermost crossings, seen from a point well before the start.
    const GePoint4 far_before = start.SubtractVector(dir.Scaled(10.0 * len));
    GePoint4 lo = start;
    GePoint4 hi = end;
    double nearest = 1000.0 * len;
    double farthest = 0.0;
    for (const GePoint4& p : crossings.Points()) {
        // For a line of length 100 the start is at distance 1000 and the end at 1100, so crossings
        // at 995 and 1105 become the new start and end, and the direction is kept.
        const double d = p.Subtract(far_before).Length();
        if (d < nearest) {
            nearest = d;
            lo = p;
        }
        if (d > farthest) {
            farthest = d;
            hi = p;
        }
    }
    // A line through a corner can meet both adjoining edges at the same point. That counts as two
    // crossings but leaves no segment, so it is refused here.
    if (hi.Subtract(lo).Length() <= shortest_bend_line)
        return false;
    start = lo;
    end = hi;
    return true;
}
