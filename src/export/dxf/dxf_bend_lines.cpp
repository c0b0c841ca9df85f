/*
 * Gathers the bend lines of parts into a table for the DXF export and tidies that table.
 * collect_bend_line_sources reads the model, CollectBendLineTable turns its sources into entries
 * without duplicates and fills the common values, MergeCoaxialBendLines joins lines that lie on
 * one another, and ExtendBendLinesToBoundingBox stretches the rest to the box. The merge returns
 * whether all lines run along the box axes; the extension takes such a flag as orientation_ok and
 * chooses its method and the final ordering by it. Directions are compared with a tolerance in
 * radians, positions with one in length units.
 */
#include "export/dxf/dxf_bend_lines.h"

#include "compensation/bend_deduction.h"
#include "export/dxf/dxf_settings_holder.h"
#include "model/design/feature.h"
#include "model/design/reference_bend_lines.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_tooling.h"
#include "model/objects/flat_object.h"
#include "model/part/smpart.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace export_dxf {

namespace {

constexpr double same_position = 1e-7;
constexpr double same_value = 1e-6;
constexpr double on_side = 1e-6;
constexpr double tolerance_floor = 1e-6;

double dot(const SPAvector& a, const SPAvector& b) { return a.x() * b.x() + a.y() * b.y() + a.z() * b.z(); }
double length_of(const SPAvector& v) { return std::sqrt(dot(v, v)); }
// A zero vector is returned unchanged instead of being divided by zero.
SPAvector unit(const SPAvector& v)
{
    const double l = length_of(v);
    return l > 0 ? v * (1.0 / l) : v;
}

// The unsigned angle between two directions, 0..pi.
double angle_between(const SPAvector& a, const SPAvector& b)
{
    const double c = dot(unit(a), unit(b));
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. A zero
    // vector gives a cosine of 0 and so counts as perpendicular to everything.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// Removes the part of p - on that runs along the line and measures what is left. For p (3, 4) and
// the x axis through the origin, (3, 0) is removed and 4 remains. With a zero direction the result
// is the distance to on.
double distance_to_line(const SPAposition& p, const SPAposition& on, const SPAvector& direction)
{
    const SPAvector u = unit(direction);
    const SPAvector d = p - on;
    const SPAvector along = u * dot(d, u);
    return length_of(d - along);
}

// The point of line a (through pa along da) nearest to line b.
SPAposition closest_on_first(const SPAposition& pa, const SPAvector& da, const SPAposition& pb, const SPAvector& db)
{
    // For a line through (0, 0) along x and one through (5, -2) along y, w is (-5, 2), d is -5, e
    // is 2 and the denominator is 1, so s is 5 and the result (5, 0). The directions need not have
    // unit length, as s is in multiples of da.
    const SPAvector w = pa - pb;
    const double a = dot(da, da), b = dot(da, db), c = dot(db, db), d = dot(da, w), e = dot(db, w);
    const double denominator = a * c - b * b;
    if (std::fabs(denominator) < 1e-14)
        return pa;  // parallel: every point is as near
    const double s = (b * e - c * d) / denominator;
    return pa + da * s;
}

// A missing setting gives the fallback, and the result is never below tolerance_floor. The
// comparison is written so that NaN also ends at the floor; a zero tolerance would let no strict
// comparison succeed.
double registry_tolerance(const char* name, double fallback)
{
    const auto text = services::SettingsProfile::current().raw_text(registry_section, name);
    const double value = text ? services::c_atof(*text) : fallback;
    return value > tolerance_floor ? value : tolerance_floor;
}

// Decides whether two collinear lines may be merged. Angles are in degrees here; ends, numbers and
// tools are not compared, so a merged line keeps the tools of the first one.
bool same_values(const BendLineEntry& a, const BendLineEntry& b)
{
    return std::fabs(a.angle - b.angle) < same_value && std::fabs(a.radius - b.radius) < same_value &&
           std::fabs(a.k_factor - b.k_factor) < same_value && std::fabs(a.deduction - b.deduction) < same_value &&
           a.up == b.up;
}

void renumber(BendLineTable& table)
{
    int n = 0;
    for (BendLineEntry& e : table.lines)
        e.number = ++n;
}

}  // namespace

// The same segment run backwards counts as present; segments that merely overlap do not.
bool has_bend_line(const BendLineTable& table, const SPAposition& p1, const SPAposition& p2)
{
    for (const BendLineEntry& e : table.lines) {
        const bool same = is_equal(p1, e.start, same_position) && is_equal(p2, e.end, same_position);
        const bool reversed = is_equal(p1, e.end, same_position) && is_equal(p2, e.start, same_position);
        if (same || reversed)
            return true;
    }
    return false;
}

// Keeps the first of several equal segments. With include false the table stays empty and its
// common values keep their defaults.
BendLineTable CollectBendLineTable(bool include, const std::vector<BendLineSource>& sources, double thickness,
                                   bool internal_angle)
{
    BendLineTable table;
    if (!include)
        return table;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const BendLineSource& s = sources[k];
        if (has_bend_line(table, s.p1, s.p2))
            continue;
        BendLineEntry e;
        e.start = s.p1;
        e.end = s.p2;
        e.up = s.up;
        e.angle = services::rad_to_deg(s.angle_radians);
        e.radius = s.radius;
        e.k_factor = s.k_factor;
        e.length = distance_to_point(s.p1, s.p2);
        // The angle goes in as degrees, already converted above. A source without a positive
        // thickness of its own uses the one passed in.
        e.deduction =
            compensation::bend_deduction(e.radius, s.thickness > 0 ? s.thickness : thickness, e.angle, e.k_factor);
        // The number is the place among the sources, so a skipped duplicate leaves a gap: sources
        // A, A, B give 1 and 3.
        e.number = static_cast<int>(k) + 1;
        e.die = s.die;
        e.punch = s.punch;
        e.tool3 = s.tool3;
        // Tools marked as the designer's claim the common names first; the first line's tools only
        // fill names still empty after the loop.
        if (s.designer_tools) {
            if (table.m_strCommonDie.empty())
                table.m_strCommonDie = s.die;
            if (table.m_strCommonPunch.empty())
                table.m_strCommonPunch = s.punch;
        }
        table.lines.push_back(std::move(e));
    }
    if (!table.lines.empty()) {
        // The common values are those of the first line, not values proven equal across all lines.
        const BendLineEntry& first = table.lines.front();
        table.m_dblCommonBendAngle = first.angle;
        table.m_dblCommonRadius = first.radius;
        table.m_dblCommonKFactor = first.k_factor;
        table.m_dblCommonDeduction = first.deduction;
        table.m_dblCommonLength = first.length;
        if (table.m_strCommonDie.empty())
            table.m_strCommonDie = first.die;
        if (table.m_strCommonPunch.empty())
            table.m_strCommonPunch = first.punch;
        if (table.m_strCommonTool3.empty())
            table.m_strCommonTool3 = first.tool3;
    }
    // Only the common angle is turned into the internal one, for example 30 into 150; the entries
    // keep their own angle. The marker for no common value must not be subtracted from.
    if (internal_angle && table.m_dblCommonBendAngle != no_common_value)
        table.m_dblCommonBendAngle = 180.0 - table.m_dblCommonBendAngle;
    return table;
}

// Returns false with why set when the reference bend lines of a part cannot be collected; sources
// then still holds the parts read before it. Null parts are skipped.
bool collect_bend_line_sources(const std::vector<smpart*>& parts, double& thickness,
                               std::vector<BendLineSource>& sources, std::string& why)
{
    sources.clear();
    for (smpart* part : parts) {
        if (part == nullptr)
            continue;
        // Also the output value, so after several parts it holds the thickness of the last one.
        thickness = part->get_Thickness();
        std::vector<bend_line*> lines;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
            // Reference features are passed over here because their lines come from
            // collect_reference_bend_lines below.
            if (feature_kinds_neighbour().is_reference_feature(f))
                continue;
            ENTITY_LIST objects;
            f->get_Objects(objects);
            for (ENTITY* object : objects) {
                if (!is_flat_object(object))
                    continue;
                for (ENTITY* e : static_cast<flat_object*>(object)->get_BendLines())
                    if (is_bend_line(e))
                        lines.push_back(static_cast<bend_line*>(e));
            }
        }
        // Marks where the features' own lines end; a line at this index or later is flagged as a
        // copy.
        const std::size_t own_lines = lines.size();
        std::string reason;
        if (!collect_reference_bend_lines(*part, lines, reason)) {
            why = "The part \"" + part->get_SMPartName() + "\" cannot be exported as DXF: " + reason + ".";
            return false;
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const bend_line* line = lines[i];
            BendLineSource s;
            // A line whose edge ends cannot be found is left out.
            if (!line->get_EdgeEndPositions(s.p1, s.p2))
                continue;
            s.copy = i >= own_lines;
            s.up = line->get_Direction();
            s.angle_radians = line->get_Angle();
            s.radius = line->get_InnerRadius();
            s.k_factor = line->get_KFactor();
            s.thickness = thickness;
            BendTooling tooling;
            get_bend_tooling(*line, tooling, s.radius, s.k_factor);
            s.die = tooling.die_name;
            s.punch = tooling.punch_name;
            s.tool3 = tooling.third_text;
            sources.push_back(s);
        }
    }
    return true;
}

BendLineTolerances BendLineTolerances::from_registry()
{
    BendLineTolerances t;
    // The angle setting is in degrees: the fallback 0.5 becomes about 0.0087 radians. The floor is
    // applied before the conversion.
    t.angle = services::deg_to_rad(registry_tolerance("ExtendBendLinesToBoundingBoxAngleTolerance", 0.5));
    t.coaxial = registry_tolerance("ExtendBendLinesToBoundingBoxCoaxialTolerance", 0.0001);
    return t;
}

// Opposite directions count as parallel too, as bend lines may be stored either way round.
bool are_parallel(const SPAvector& a, const SPAvector& b, double angle_tolerance)
{
    const double angle = angle_between(a, b);
    return angle < angle_tolerance || std::fabs(angle - std::numbers::pi) < angle_tolerance;
}

bool are_perpendicular(const SPAvector& a, const SPAvector& b, double angle_tolerance)
{
    return std::fabs(angle_between(a, b) - std::numbers::pi / 2.0) <= angle_tolerance;
}

// Returns true only if the merge was asked for, there is a single body, the table is not empty and
// the lines looked at run along the axes. When merging is not asked for, the table is left as it
// is.
bool MergeCoaxialBendLines(BendLineTable& table, const SPAvector& x_axis, bool extend, bool single_body,
                           const BendLineTolerances& tolerances)
{
    if (!extend || !single_body)
        return false;
    bool orientation_ok = true;
    const double tol = tolerances.angle;
    auto runs_along_axes = [&](const SPAvector& u) {
        return are_parallel(u, x_axis, tol) || are_perpendicular(u, x_axis, tol);
    };
    std::vector<bool> merged(table.lines.size(), false);
    std::vector<BendLineEntry> kept;
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        if (merged[i])
            continue;
        const BendLineEntry& line = table.lines[i];
        const SPAvector u = line.end - line.start;
        if (!runs_along_axes(u))
            orientation_ok = false;
        // Each kept line is compared with the later ones only; those already merged are skipped,
        // so every line ends up in exactly one group.
        for (std::size_t j = i + 1; j < table.lines.size(); ++j) {
            if (merged[j])
                continue;
            const BendLineEntry& other = table.lines[j];
            const SPAvector uj = other.end - other.start;
            const bool parallel = are_parallel(u, uj, tol);
            if (!parallel && !are_perpendicular(u, uj, tol))
                orientation_ok = false;
            if (!parallel)
                continue;
            // The nearer end decides, since two lines parallel within the tolerance may still
            // drift apart along their length.
            const double distance =
                std::min(distance_to_line(other.start, line.start, u), distance_to_line(other.end, line.start, u));
            if (distance < tolerances.coaxial && same_values(line, other))
                merged[j] = true;
        }
        // The entry keeps the first line's ends, not the joint span: segments from 0 to 10 and
        // from 20 to 30 on one line leave 0 to 10, which the extension to the box can then
        // stretch.
        BendLineEntry entry = line;
        entry.length = length_of(u);
        entry.number = static_cast<int>(kept.size()) + 1;
        kept.push_back(std::move(entry));
    }
    // Replaced only when something was merged; otherwise the entries keep their former numbers and
    // lengths.
    if (kept.size() < table.lines.size())
        table.lines = std::move(kept);
    if (table.lines.empty())
        orientation_ok = false;
    return orientation_ok;
}

// low and high are coordinates along the two axes, measured from origin; their z is ignored. The
// corners go round the box, so neighbours in the array share a side: a box from (0, 0) to (10, 5)
// gives (0, 0), (10, 0), (10, 5), (0, 5).
std::array<SPAposition, 4> box_corners(const SPAposition& low, const SPAposition& high, const SPAposition& origin,
                                       const SPAvector& x_axis, const SPAvector& y_axis)
{
    const SPAvector x = unit(x_axis), y = unit(y_axis);
    auto to_model = [&](const SPAposition& p) { return origin + x * p.x() + y * p.y(); };
    const SPAposition l = to_model(low);
    const SPAposition h = to_model(high);
    const SPAvector diagonal = h - l;
    return {l, l + x * dot(diagonal, x), h, l + y * dot(diagonal, y)};
}

// Expects the corners in the order box_corners gives: side 0-1 runs along x and side 0-3 along y.
// The line numbers are renewed only when orientation_ok is true.
void ExtendBendLinesToBoundingBox(BendLineTable& table, const std::array<SPAposition, 4>& c, const SPAvector& x_axis,
                                  bool orientation_ok, const BendLineTolerances& tolerances)
{
    if (table.lines.empty())
        return;
    const SPAvector x = unit(x_axis);
    // The box's second axis; a box without height still has one.
    const SPAvector y = length_of(c[3] - c[0]) > on_side ? unit(c[3] - c[0]) : SPAvector(-x.y(), x.x(), 0);
    const double tol = tolerances.angle;
    auto along_y = [&](const BendLineEntry& e) {
        return std::fabs(angle_between(e.end - e.start, x) - std::numbers::pi / 2.0) < tol;
    };
    for (BendLineEntry& e : table.lines) {
        const SPAvector u = unit(e.end - e.start);
        if (orientation_ok) {
            if (!along_y(e)) {
                // Both ends are computed from the old start before either is stored. In a 10 by 5
                // box at the origin, a line from (7, 3) to (2, 3) becomes (0, 3) to (10, 3), so it
                // also takes the direction of the x axis.
                const SPAposition s = closest_on_first(e.start, u, c[0], y);
                const SPAposition t = closest_on_first(e.start, u, c[1], y);
                e.start = s, e.end = t;
            } else {
                // The same for lines along y, which then run from side 0-1 to the side opposite.
                const SPAposition s = closest_on_first(e.start, u, c[0], x);
                const SPAposition t = closest_on_first(e.start, u, c[3], x);
                e.start = s, e.end = t;
            }
        } else {
            // A slanted line is cut with each of the four sides in turn; sides too short or
            // parallel to it give no usable intersection.
            std::vector<SPAposition> hits;
            for (int k = 0; k < 4; ++k) {
                const SPAposition& a = c[static_cast<std::size_t>(k)];
                const SPAposition& b = c[static_cast<std::size_t>((k + 1) % 4)];
                const SPAvector side = b - a;
                if (length_of(side) < on_side || are_parallel(side, u, tol))
                    continue;
                const SPAposition hit = closest_on_first(a, side, e.start, u);
                // The distances to both ends of a side add up to its length only when the hit lies
                // between them, so hits on its prolongation are dropped.
                if (std::fabs(distance_to_point(hit, a) + distance_to_point(hit, b) - length_of(side)) < on_side)
                    hits.push_back(hit);
            }
            // With any other number of hits the ends stay as they are.
            if (hits.size() == 2) {
                SPAposition start = e.start, end = e.end;
                for (const SPAposition& hit : hits) {
                    // A hit behind the start or beyond the end moves that end outwards. A hit
                    // strictly inside the line changes nothing, so this branch never shortens it.
                    if (is_equal(hit, e.start) || dot(hit - e.start, u) < 0)
                        start = hit;
                    else if (is_equal(hit, e.end) || dot(hit - e.end, u) > 0)
                        end = hit;
                }
                e.start = start, e.end = end;
            }
        }
        e.length = distance_to_point(e.start, e.end);
    }
    if (!orientation_ok)
        return;
    // Distances from the side each group is ordered by; ties within the
    // coaxial tolerance keep their order.
    struct Keyed {
        BendLineEntry entry;
        double distance;
    };
    std::vector<Keyed> across_x, across_y;
    for (BendLineEntry& e : table.lines) {
        if (along_y(e)) {
            // Lines along y are ordered by their distance from side 0-3, the others by their
            // distance from side 0-1.
            const double d =
                std::min(distance_to_line(e.start, c[0], c[3] - c[0]), distance_to_line(e.end, c[0], c[3] - c[0]));
            across_y.push_back({std::move(e), d});
        } else {
            const double d =
                std::min(distance_to_line(e.start, c[0], c[1] - c[0]), distance_to_line(e.end, c[0], c[1] - c[0]));
            across_x.push_back({std::move(e), d});
        }
    }
    // An insertion sort from the back. With a tolerance of 0.0001, the distances 5, 2.00005, 2
    // come out as 2.00005, 2, 5, because the last two count as equal. Such a comparison is not
    // transitive, so std::sort could not use it.
    auto ordered = [&](std::vector<Keyed>& group) {
        std::vector<Keyed> out;
        for (Keyed& k : group) {
            auto at = out.end();
            while (at != out.begin() && (at - 1)->distance > k.distance + tolerances.coaxial)
                --at;
            out.insert(at, std::move(k));
        }
        return out;
    };
    // The entries were moved into the two groups, leaving only emptied ones here. Lines along y
    // come back first, then the others, and the numbers follow that order.
    table.lines.clear();
    for (Keyed& k : ordered(across_y))
        table.lines.push_back(std::move(k.entry));
    for (Keyed& k : ordered(across_x))
        table.lines.push_back(std::move(k.entry));
    renumber(table);
}

}  // namespace export_dxf
