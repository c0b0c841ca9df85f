#include "model/operations/outline_judgement.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/math/tolerances.h"

namespace {

// The size every outline is judged at, and the length below which two
// points of it are one (the kernel's resolution at that size: a hundred
// millionth of the plate).
constexpr double judging_size = 100.0;
const double point_tolerance = SPAresabs;

bool finite(const SPAposition& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

bool all_finite(const SketchProfile& profile)
{
    const auto finite_points = [](const std::vector<SPAposition>& points) {
        return std::all_of(points.begin(), points.end(), finite);
    };
    return finite_points(profile.P) && finite_points(profile.C) && finite_points(profile.M) &&
           std::all_of(profile.R.begin(), profile.R.end(), [](double r) { return std::isfinite(r); });
}

// Two corners at one point: neighbours by their side's length, the others
// found by a sweep along x, so that the test stays near linear.
int corner_on_corner(const SketchProfile& profile)
{
    const int n = profile.count();
    for (int i = 0; i < n; ++i)
        if (distance_to_point(profile.P[i], profile.P[(i + 1) % n]) <= point_tolerance)
            return i;
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return profile.P[a].x() < profile.P[b].x(); });
    for (std::size_t a = 0; a < order.size(); ++a)
        for (std::size_t b = a + 1; b < order.size(); ++b) {
            const SPAposition& p = profile.P[order[a]];
            const SPAposition& q = profile.P[order[b]];
            if (q.x() - p.x() > point_tolerance)
                break;
            if (distance_to_point(p, q) <= point_tolerance)
                return std::min(order[a], order[b]);
        }
    return -1;
}

// An arc runs through both its ends and its middle, all on its circle, its
// middle half way round, and its radius reaches half its chord.
int arc_that_cannot_join(const SketchProfile& profile)
{
    const int n = profile.count();
    for (int i = 0; i < n; ++i) {
        const double r = profile.R[i];
        if (r == 0.0)
            continue;
        const SPAposition& start = profile.P[i];
        const SPAposition& end = profile.P[(i + 1) % n];
        const SPAposition& centre = profile.C[i];
        const SPAposition& middle = profile.M[i];
        const bool on_circle = std::fabs(distance_to_point(centre, start) - r) <= point_tolerance &&
                               std::fabs(distance_to_point(centre, end) - r) <= point_tolerance &&
                               std::fabs(distance_to_point(centre, middle) - r) <= point_tolerance;
        const bool half_way =
            std::fabs(distance_to_point(middle, start) - distance_to_point(middle, end)) <= point_tolerance;
        if (r < 0.0 || 0.5 * distance_to_point(start, end) > r + point_tolerance || !on_circle || !half_way)
            return i;
    }
    return -1;
}

// Twice an area below this is none: a sliver a tolerance wide along the
// whole plate.
constexpr double least_double_area = 2.0 * judging_size * 1e-6;

bool is_one_plate(const SketchProfile& judged, double double_area)
{
    return std::fabs(double_area) > least_double_area && !profile_self_intersects(judged);
}

}  // namespace

SketchProfile outline_at_judging_size(const SketchProfile& profile)
{
    if (profile.P.empty())
        return profile;
    SPAposition low = profile.P.front(), high = profile.P.front();
    const auto grow = [&](const SPAposition& p) {
        low = SPAposition(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
        high = SPAposition(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
    };
    for (const SPAposition& p : profile.P)
        grow(p);
    for (const SPAposition& m : profile.M)
        grow(m);
    const double extent = std::max({high.x() - low.x(), high.y() - low.y(), high.z() - low.z()});
    if (!(extent > 0.0) || !std::isfinite(extent))
        return profile;
    const double scale = judging_size / extent;
    const SPAposition centre = low + 0.5 * (high - low);
    const auto scaled = [&](const SPAposition& p) { return SPAposition(0.0, 0.0, 0.0) + scale * (p - centre); };
    SketchProfile judged;
    judged.P.reserve(profile.P.size());
    for (const SPAposition& p : profile.P)
        judged.P.push_back(scaled(p));
    for (const SPAposition& c : profile.C)
        judged.C.push_back(scaled(c));
    for (const SPAposition& m : profile.M)
        judged.M.push_back(scaled(m));
    for (double r : profile.R)
        judged.R.push_back(scale * r);
    return judged;
}

OutlineJudgement judge_outline_edit(const SketchProfile& before, const SketchProfile& after)
{
    if (!after.is_complete() || !all_finite(after))
        return {OutlineFault::not_a_number};
    if (after.count() < 3)
        return {OutlineFault::too_few_corners};
    const SketchProfile judged = outline_at_judging_size(after);
    if (const int at = corner_on_corner(judged); at >= 0)
        return {OutlineFault::corner_on_corner, at};
    if (const int at = arc_that_cannot_join(judged); at >= 0)
        return {OutlineFault::arc_cannot_join, at};
    // A broken outline before the edit (read from an old file) has no way
    // round to keep; the edit may mend it.
    const bool before_complete = before.is_complete() && before.count() >= 3 && all_finite(before);
    const SketchProfile was = before_complete ? outline_at_judging_size(before) : SketchProfile{};
    const double was_area = before_complete ? signed_double_area(was) : 0.0;
    if (!before_complete || !is_one_plate(was, was_area))
        return {};
    if (const std::optional<ProfileContact> contact = find_profile_self_intersection(judged))
        return {OutlineFault::crosses_itself, contact->segment};
    const double area = signed_double_area(judged);
    if (std::fabs(area) <= least_double_area)
        return {OutlineFault::encloses_nothing};
    if ((area > 0.0) != (was_area > 0.0))
        return {OutlineFault::turned_over};
    return {};
}
