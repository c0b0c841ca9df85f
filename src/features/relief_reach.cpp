#include "features/relief_reach.h"

#include <algorithm>
#include <cmath>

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
// A cut within this of the plate's far side reaches it.
constexpr double reach_tolerance = 1e-6;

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

// Every loop of every face of the plate: its outline, its holes and the
// notches earlier cuts made.
std::vector<Polygon> outlines_of(BODY* plate)
{
    std::vector<Polygon> outlines;
    ENTITY_LIST faces;
    if (plate == nullptr || !api_get_faces(plate, faces).ok())
        return outlines;
    for (ENTITY* f : faces)
        for (const LOOP* loop = static_cast<FACE*>(f)->loop(); loop != nullptr; loop = loop->next())
            if (Polygon points = loop_points(loop); points.size() >= 3)
                outlines.push_back(std::move(points));
    return outlines;
}

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// How far in from the edge's line, at s along it, the plate's far side
// lies: the farthest point where the line square to the edge crosses an
// outline. A hole, or a notch an earlier cut made, that the line passes
// on its way leaves plate beyond it; none when the line meets no plate.
std::optional<double> far_side(const std::vector<Polygon>& outlines, const SPAposition& p1, const SPAvector& u,
                               const SPAvector& n, double s)
{
    const SPAposition o = p1 + s * u;
    const double wx = -n.x(), wy = -n.y();
    std::optional<double> farthest;
    for (const Polygon& outline : outlines)
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const SPAposition& a = outline[i];
            const SPAposition& b = outline[(i + 1) % outline.size()];
            const double dx = b.x() - a.x(), dy = b.y() - a.y();
            const double denominator = cross(wx, wy, dx, dy);
            if (std::fabs(denominator) <= 1e-12 * std::hypot(dx, dy))
                continue;
            const double ox = a.x() - o.x(), oy = a.y() - o.y();
            const double k = cross(ox, oy, wx, wy) / denominator;
            const double t = cross(ox, oy, dx, dy) / denominator;
            if (k >= -1e-12 && k <= 1.0 + 1e-12 && t > reach_tolerance && (!farthest || t > *farthest))
                farthest = t;
        }
    return farthest;
}

// The least depth of the plate under the stretch. Between the outline's
// corners the far side changes along straight lines, so it is least at a
// stretch's end or beside a corner.
std::optional<double> least_depth(const std::vector<Polygon>& outlines, const SPAposition& p1, const SPAvector& u,
                                  const SPAvector& n, const Stretch& stretch)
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
    std::optional<double> least;
    for (const double s : looked)
        if (const std::optional<double> depth = far_side(outlines, p1, u, n, s); depth && (!least || *depth < *least))
            least = depth;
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
                                     const std::vector<Stretch>& cut)
{
    const SPAvector span = p2 - p1;
    if (span.len() <= 0.0)
        return std::nullopt;
    const SPAvector u = span / span.len();
    const SPAvector n = u * SPAvector(0.0, 0.0, 1.0);
    const std::vector<Polygon> outlines = outlines_of(plate_face);
    for (const Stretch& stretch : cut) {
        const std::optional<double> depth = least_depth(outlines, p1, u, n, stretch);
        if (depth && stretch.depth >= *depth - reach_tolerance)
            return Through{stretch, *depth};
    }
    return std::nullopt;
}

std::string as_deep_as(double cut, double plate_depth)
{
    return std::fabs(cut - plate_depth) <= reach_tolerance ? "as deep as" : "deeper than";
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
        first_through(plate->get_Body2D(), p1, p2, stretches_of(profile, asked, p1));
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
    return answer_regeneration(part, regenerate_part(part));
}

}  // namespace relief_reach
