#include "features/relief_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/walls_over_bends_edit.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/edge_parameters.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/number_text.h"

namespace relief_reach {

namespace {

// A curved side is followed by this many steps.
constexpr int curve_steps = 32;
// A line is looked along this far inside a stretch's ends and on either
// side of an outline corner, so that it never runs through a corner.
constexpr double beside = 1e-6;
// The outline where a cut already runs is crossed within this of its depth.
constexpr double crossing_tolerance = 1e-6;

double along(const SPAposition& p, const SPAposition& p1, const SPAvector& u) { return (p - p1) % u; }
double in_from(const SPAposition& p, const SPAposition& p1, const SPAvector& n) { return -((p - p1) % n); }

using Polygon = std::vector<SPAposition>;

// The points of a loop in its coedges' order.
Polygon loop_points(const LOOP* loop)
{
    Polygon points;
    const COEDGE* first = loop->start();
    const COEDGE* c = first;
    do {
        if (c == nullptr || c->edge() == nullptr)
            return {};
        std::vector<SPAposition> steps;
        sample_edge_divisions(c->edge(), is_STRAIGHT(c->edge()->geometry()) ? 2 : curve_steps, steps);
        if (c->sense() == REVERSED)
            std::reverse(steps.begin(), steps.end());
        if (!steps.empty())
            points.insert(points.end(), steps.begin(), steps.end() - 1);
        c = c->next();
    } while (c != first);
    return points;
}

double area_of(const Polygon& p)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const SPAposition& a = p[i];
        const SPAposition& b = p[(i + 1) % p.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(twice) / 2.0;
}

// The outer outline of each face of the plate: the loop that encloses the
// most.
std::vector<Polygon> outer_outlines(BODY* plate)
{
    std::vector<Polygon> outlines;
    ENTITY_LIST faces;
    if (plate == nullptr || !api_get_faces(plate, faces).ok())
        return outlines;
    for (ENTITY* f : faces) {
        Polygon outer;
        for (const LOOP* loop = static_cast<FACE*>(f)->loop(); loop != nullptr; loop = loop->next()) {
            Polygon points = loop_points(loop);
            if (points.size() >= 3 && (outer.empty() || area_of(points) > area_of(outer)))
                outer = std::move(points);
        }
        if (!outer.empty())
            outlines.push_back(std::move(outer));
    }
    return outlines;
}

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Each distance along the line from o in direction w at which it crosses
// a side of the outlines.
template <class Visit>
void for_each_crossing(const std::vector<Polygon>& outlines, const SPAposition& o, const SPAvector& w, Visit visit)
{
    for (const Polygon& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const SPAposition& a = outline[i];
            const SPAposition& b = outline[(i + 1) % outline.size()];
            const double dx = b.x() - a.x(), dy = b.y() - a.y();
            const double denominator = cross(w.x(), w.y(), dx, dy);
            if (std::fabs(denominator) <= 1e-12 * std::hypot(dx, dy))
                continue;
            const double ox = a.x() - o.x(), oy = a.y() - o.y();
            const double k = cross(ox, oy, w.x(), w.y()) / denominator;
            if (k >= -1e-12 && k <= 1.0 + 1e-12)
                visit(cross(ox, oy, dx, dy) / denominator);
        }
}

// How far in from the edge's line, at s along it, the line square to the
// edge first crosses the plate's outline beyond `cleared`.
double first_crossing(const std::vector<Polygon>& outlines, const SPAposition& p1, const SPAvector& u,
                      const SPAvector& n, double s, double cleared)
{
    double nearest = std::numeric_limits<double>::infinity();
    for_each_crossing(outlines, p1 + s * u, -n, [&](double t) {
        if (t > cleared + crossing_tolerance)
            nearest = std::min(nearest, t);
    });
    return nearest;
}

// How far in from the edge's line, at s along it, the relief's last cut
// reached: the farthest the line square to the edge crosses its outline.
double cleared_at(const std::vector<Polygon>& cut_before, const SPAposition& p1, const SPAvector& u,
                  const SPAvector& n, double s)
{
    double farthest = 0.0;
    for_each_crossing(cut_before, p1 + s * u, -n, [&](double t) { farthest = std::max(farthest, t); });
    return farthest;
}

// The least depth of the plate under the stretch. Between the outline's
// corners the first crossing changes along straight lines, so it is least
// at a stretch's end or beside a corner.
double least_depth(const std::vector<Polygon>& outlines, const SPAposition& p1, const SPAvector& u,
                   const SPAvector& n, const Stretch& stretch, const std::vector<Polygon>& cut_before)
{
    const double low = stretch.from + beside, high = stretch.to - beside;
    std::vector<double> looked{(stretch.from + stretch.to) / 2.0};
    if (low <= high) {
        looked.push_back(low);
        looked.push_back(high);
        for (const Polygon& outline : outlines)
            for (const SPAposition& corner : outline) {
                const double s = along(corner, p1, u);
                for (const double t : {s - beside, s + beside})
                    if (t > low && t < high)
                        looked.push_back(t);
            }
    }
    double least = std::numeric_limits<double>::infinity();
    for (const double s : looked)
        least = std::min(least, first_crossing(outlines, p1, u, n, s, cleared_at(cut_before, p1, u, n, s)));
    return least;
}

}  // namespace

std::vector<Stretch> stretches_of(const relief_profile::Profile& profile, const relief_profile::Sizes& sizes,
                                  const SPAposition& p1)
{
    const auto& q = profile.q;
    const SPAvector& u = profile.along;
    const SPAvector& n = profile.across;
    const double round = sizes.shape == 0 ? sizes.gap / 2.0 : 0.0;
    std::vector<Stretch> stretches{{along(q[5], p1, u), along(q[4], p1, u), in_from(q[5], p1, n), false}};
    if (!sizes.start_flush)
        stretches.push_back({along(q[7], p1, u), along(q[6], p1, u), in_from(q[7], p1, n) + round, true});
    if (!sizes.end_flush)
        stretches.push_back({along(q[3], p1, u), along(q[2], p1, u), in_from(q[2], p1, n) + round, true});
    return stretches;
}

std::optional<Through> first_through(BODY* plate_face, const SPAposition& p1, const SPAposition& p2,
                                     const std::vector<Stretch>& cut, BODY* cut_before)
{
    const SPAvector span = p2 - p1;
    if (span.len() <= 0.0)
        return std::nullopt;
    const SPAvector u = span / span.len();
    const SPAvector n = u * SPAvector(0.0, 0.0, 1.0);
    const std::vector<Polygon> outlines = outer_outlines(plate_face);
    if (outlines.empty())
        return std::nullopt;
    const std::vector<Polygon> cleared = outer_outlines(cut_before);
    for (const Stretch& stretch : cut) {
        const double depth = least_depth(outlines, p1, u, n, stretch, cleared);
        if (std::isfinite(depth) && stretch.depth >= depth - crossing_tolerance)
            return Through{stretch, depth};
    }
    return std::nullopt;
}

std::string as_deep_as(double cut, double plate_depth)
{
    return std::fabs(cut - plate_depth) <= crossing_tolerance ? "as deep as" : "deeper than";
}

std::string refusal(const relief_feature& relief, relief_profile::Sizes asked)
{
    const flat_object* object = relief.get_ReliefObject();
    const flat_object* plate = relief.find_Plate();
    SPAposition p1, p2;
    // The references may name corners the cut has since taken out of the
    // plate's face: their outline corners still stand where the edge ran.
    if (object == nullptr || plate == nullptr ||
        object->get_OriginReference().get_Position(p1) == VERTEX_REFERENCE::not_found ||
        object->get_AxisDirectionReference().get_Position(p2) == VERTEX_REFERENCE::not_found)
        return {};
    std::optional<relief_profile::FollowingBend> bend;
    if (const feature* next = relief.get_NextFeature(); is_flange_bend_feature(next))
        if (const bend_object* zone = static_cast<const flange_bend_feature*>(next)->get_BendObject())
            bend = relief_profile::FollowingBend{zone->get_AngleRadians(), zone->get_InnerRadius()};
    const double thickness = relief.get_SMPart() != nullptr ? relief.get_SMPart()->get_Thickness() : 0.0;
    const relief_profile::Profile profile =
        relief_profile::compute(p1, p2, asked, false, bend, thickness, std::nullopt, std::nullopt);
    const std::optional<Through> through =
        first_through(plate->get_Body2D(), p1, p2, stretches_of(profile, asked, p1), object->get_Body2D());
    if (!through)
        return {};
    const auto number = [](double value) { return services::ddx_double_to_text(value); };
    const double cut = through->cut.depth, depth = through->plate_depth;
    const std::string as_deep = as_deep_as(cut, depth);
    const std::string named = "The relief \"" + relief.get_FeatureName() + "\"";
    if (!through->cut.slot)
        return named + ", set " + number(asked.depth) + " deep, would be " + as_deep + " the plate under it (" +
               number(depth) + "): it would cut the plate away.";
    const std::string round = asked.shape == 0 ? ", and half its gap for their round ends" : "";
    return named + " would reach " + number(cut) + " into the plate at its slots (its depth " + number(asked.depth) +
           " and its extra depth " + number(asked.extra_depth) + round + "), " + as_deep + " the plate there (" +
           number(depth) + "): they would cut it through.";
}

bool rebuild_after_edit(relief_feature& relief)
{
    smpart* part = relief.get_SMPart();
    if (const std::string why = refusal(relief, relief.get_Sizes()); !why.empty()) {
        refuse_edit(part, why);
        return false;
    }
    answer_regeneration(part, regenerate_part(part));
    return true;
}

}  // namespace relief_reach
