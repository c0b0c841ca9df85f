/*
 * Gathers the bend lines of a part as candidates, first those on the flats of its own features,
 * then those of reference features, and turns each into an output entry. The gathering has to be
 * finished before the entries are made, since the Z-bend search looks ahead through the later
 * candidates and needs the outlines of all the part's own flats. A candidate is marked once
 * handled, so a partner pulled forward is not written again at its own place.
 */
#include "export/contours_geo/writer/geo_bend_lines.h"

#include "compensation/bend_deduction.h"
#include "model/design/feature.h"
#include "model/design/reference_bend_lines.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_tooling.h"
#include "model/objects/flat_object.h"
#include "model/operations/face_splitting.h"
#include "model/part/smpart.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/topology/body.h"

#include <cmath>

namespace export_geo {

namespace {

constexpr double degrees_per_radian = 57.29577951308232;
// Serves for angles in degrees and in radians, and also for the distance between two bend lines.
constexpr double angle_tolerance = 1e-8;

// The outline is the flat's own body, borrowed, and null for a reference line without a flat. A
// candidate counts as written once it has been tried, even if it gave no entry.
struct Candidate {
    bend_line* line = nullptr;
    const BODY* outline = nullptr;
    bool written = false;
};

// Appends the entry of one bend line; false when it has no flat, feature or
// part (or no edge to take its ends from).
bool AddBendLine(const bend_line& line, int sequence, const GeoExportSettings& settings,
                 std::vector<GeoBendLine>& lines)
{
    const flat_object* flat = line.get_FlatObject();
    if (flat == nullptr || flat->get_OwningFeature() == nullptr || flat->get_OwningFeature()->get_SMPart() == nullptr)
        return false;
    const double s = flat->get_OwningFeature()->get_SMPart()->get_Thickness();
    GeoBendLine entry;
    if (!line.get_EdgeEndPositions(entry.start, entry.end))
        return false;
    entry.up = line.get_Direction();
    entry.angle_degrees = line.get_Angle() * degrees_per_radian;
    entry.inner_radius = line.get_InnerRadius();
    entry.k_factor = line.get_KFactor();
    entry.length = distance_to_point(entry.start, entry.end);
    entry.sequence = sequence;
    // An angle of pi gives 180 degrees and is a hem, as is anything above; 179.9 degrees is not.
    // The tolerance catches a 180 that the conversion left slightly short.
    if (std::fabs(entry.angle_degrees - 180.0) < angle_tolerance || entry.angle_degrees > 180.0) {
        entry.code1 = 1;
        entry.code3 = 3;
        entry.pre_angle = settings.m_dblPreAngleForHemBend;
    }
    BendTooling tooling;
    // The entry's own radius and K-factor are passed in, and the deduction below reads them after
    // this call, so the order of the two must stay.
    get_bend_tooling(line, tooling, entry.inner_radius, entry.k_factor);
    entry.die_name = tooling.die_name;
    entry.punch_name = tooling.punch_name;
    entry.third_text = tooling.third_text;
    entry.deduction = compensation::bend_deduction(entry.inner_radius, s, entry.angle_degrees, entry.k_factor);
    lines.push_back(std::move(entry));
    return true;
}

BendTooling tooling_of(const bend_line& line)
{
    BendTooling tooling;
    // Working copies for the call; whatever becomes of them is dropped, as the partner test
    // compares only the names.
    double r = line.get_InnerRadius();
    double k = line.get_KFactor();
    get_bend_tooling(line, tooling, r, k);
    return tooling;
}

// Also hands back the start, which gives the caller a point on the line for measuring the gap.
SPAunit_vector direction_of(const bend_line& line, SPAposition& start)
{
    SPAposition end;
    line.get_EdgeEndPositions(start, end);
    return normalise(end - start);
}

// Whether two flat outlines meet along a straight edge (the fold between them).
bool outlines_share_edge(const BODY* a, const BODY* b)
{
    return a != nullptr && b != nullptr && share_straight_edge(const_cast<BODY*>(a), const_cast<BODY*>(b));
}

// The two bends of a Z lie on one flat, on two flats that meet, or on two
// flats that both meet a third between them.
bool outlines_touch(const BODY* a, const BODY* b, const std::vector<const BODY*>& outlines)
{
    if (a == b)
        return true;
    if (outlines_share_edge(a, b))
        return true;
    // Covers a Z whose two bends are on flats A and C with flat B between them: B shares an edge
    // with both although A and C do not meet.
    for (const BODY* third : outlines)
        if (third != a && third != b && outlines_share_edge(third, a) && outlines_share_edge(third, b))
            return true;
    return false;
}

// Whether c is the Z-bend partner of l: same tooling, opposite direction,
// equal angle, parallel and no farther apart than the thickness times the factor.
bool is_z_bend_partner(const Candidate& l, const Candidate& c, double thickness, const GeoExportSettings& settings,
                       const std::vector<const BODY*>& outlines)
{
    const BendTooling tl = tooling_of(*l.line);
    const BendTooling tc = tooling_of(*c.line);
    if (tl.die_name != tc.die_name || tl.punch_name != tc.punch_name || tl.third_text != tc.third_text)
        return false;
    if (l.line->get_Direction() == c.line->get_Direction())
        return false;
    if (std::fabs(std::fabs(l.line->get_Angle()) - std::fabs(c.line->get_Angle())) >= angle_tolerance)
        return false;
    SPAposition ls;
    SPAposition cs;
    const SPAunit_vector ld = direction_of(*l.line, ls);
    const SPAunit_vector cd = direction_of(*c.line, cs);
    if (is_zero(ld) || is_zero(cd))
        return false;
    const double angle = compute_unit_vector_angle(ld, cd);
    // The two edges may run in opposite directions, so an angle near pi is as parallel as one near
    // zero.
    if (!(angle < angle_tolerance || std::fabs(angle - M_PI) < angle_tolerance))
        return false;
    // As the lines are parallel, the distance from one point of c to the line through l is the
    // gap. With thickness 2 and a factor of 5 the limit is 10: a gap of 10.000000001 still passes
    // through the tolerance, one of 10.1 does not.
    const double limit = thickness * settings.m_dblThicknessFactorForZBend;
    const double gap = distance_to_point(cs, project_point_to_line(cs, ls, ld));
    if (gap > limit && std::fabs(gap - limit) >= angle_tolerance)
        return false;
    return outlines_touch(l.outline, c.outline, outlines);
}

}  // namespace

bool CollectBendLines(const smpart& part, const GeoExportSettings& settings, std::vector<GeoBendLine>& lines,
                      std::string& why)
{
    lines.clear();
    if (!settings.m_blnIncludeBendLines)
        return true;
    std::vector<Candidate> candidates;
    std::vector<const BODY*> outlines;
    std::vector<bend_line*> reference_lines;
    // Done before any entry is made, so a failure leaves the caller with an empty list.
    if (!collect_reference_bend_lines(part, reference_lines, why))
        return false;
    for (feature* f = part.get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        // The lines of these features arrive through reference_lines; reading their flats here as
        // well would enter them twice.
        if (feature_kinds_neighbour().is_reference_feature(f))
            continue;
        ENTITY_LIST objects;
        f->get_Objects(objects);
        for (ENTITY* o : objects) {
            if (!is_flat_object(o))
                continue;
            auto* flat = static_cast<flat_object*>(o);
            outlines.push_back(flat->get_Body1D());
            for (ENTITY* b : flat->get_BendLines())
                if (is_bend_line(b))
                    candidates.push_back({static_cast<bend_line*>(b), flat->get_Body1D(), false});
        }
    }
    for (bend_line* line : reference_lines) {
        const flat_object* flat = line->get_FlatObject();
        candidates.push_back({line, flat != nullptr ? flat->get_Body1D() : nullptr, false});
    }
    const double thickness = part.get_Thickness();
    int n = 1;
    // The number also advances for a candidate that was already written as a partner. If the first
    // two of three candidates form a Z, they get 1 and 2 and the third gets 4, so sequence is
    // rising but is not an index into lines.
    for (std::size_t i = 0; i < candidates.size(); ++i, ++n) {
        Candidate& l = candidates[i];
        if (l.written)
            continue;
        const bool l_added = AddBendLine(*l.line, n, settings, lines);
        l.written = true;
        if (!settings.m_blnCheckZBend)
            continue;
        // Earlier candidates are all written by now, so the search starts behind l. The first
        // match in candidate order wins and ends the search.
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            Candidate& c = candidates[j];
            if (c.written || !is_z_bend_partner(l, c, thickness, settings, outlines))
                continue;
            ++n;
            const bool c_added = AddBendLine(*c.line, n, settings, lines);
            c.written = true;
            // The pair's entries are the last two only if both were added; otherwise the loop
            // would recode the entry of another bend. It also replaces hem codes and the hem
            // pre-angle set by AddBendLine.
            if (l_added && c_added) {
                for (std::size_t k = lines.size() - 2; k < lines.size(); ++k) {
                    lines[k].code1 = 5;
                    lines[k].code2 = 0;
                    lines[k].code3 = 6;
                    lines[k].pre_angle = 0.0;
                }
            }
            break;
        }
    }
    return true;
}

void TransformBendLines(std::vector<GeoBendLine>& lines, const SPAtransf& t)
{
    // Only the ends are moved. The stored length is not worked out again, so the transform must
    // keep distances.
    for (GeoBendLine& line : lines) {
        line.start = line.start * t;
        line.end = line.end * t;
    }
}

}  // namespace export_geo
