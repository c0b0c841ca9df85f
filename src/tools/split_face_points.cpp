/*
 * Offers the points at which a picked face can be split and performs the split between two of
 * them. SetFace has to accept a face first: it stores the edges, the body's transform and, by
 * surface kind, a parameter range or an axis with its extent. EdgeSplitPoints then gathers
 * candidates on one edge and has line_ends give each the two ends of its split line. Points go in
 * and out with the body's transform applied, and the inverse takes them back where the face or its
 * surface is queried.
 */
#include "tools/split_face_points.h"

#include "model/operations/edge_classification.h"
#include "model/operations/imported_body_edits.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/containment.h"
#include "platform/kernel/queries/face_param_range.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/topology/transform.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "unfold/construction/spline_face_straightness.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int cannot_split_text = 61565;  // "Can not split face. Please try again"
// Samples along each edge that find a cylinder face's extent on its axis.
constexpr int extent_samples = 16;
// How far from the face a split point may lie (model units).
constexpr double on_face_tolerance = 1e-6;

void refuse() { services::message_box(services::load_string(cannot_split_text)); }

SPAposition edge_point(const EDGE* edge, double fraction, const SPAtransf& t)
{
    const SPAinterval range = edge->param_range();
    return edge->eval_position(range.start_pt() + fraction * range.length()) * t;
}

}  // namespace

SplitFaceSettings corrected(SplitFaceSettings s)
{
    s.on_curve_count = std::max(s.on_curve_count, 2);
    // Integer division rounds down to a multiple of four, with four as the least: 10 becomes 8 and
    // 3 becomes 4.
    s.quadrant_count = std::max(s.quadrant_count, 4) / 4 * 4;
    // The finite test comes first because std::max would let a NaN through.
    s.curved_tolerance = std::isfinite(s.curved_tolerance) ? std::max(s.curved_tolerance, 1e-8) : 0.2;
    if (s.snap_bits <= 0)
        s.snap_bits = split_snap::end | split_snap::quadrant;
    return s;
}

// A null face_ is what marks the object as empty. Axis and parameter values stay behind, and
// SetFace refills those the next face's kind needs.
void SplitFacePoints::Reset()
{
    face_ = nullptr;
    kind_ = -1;
    edges_.clear();
    body_transf_ = SPAtransf();
}

// Resets before any test and stores the face only after all have passed, so a refused face leaves
// nothing selected. A null face fails silently; an unsuitable one also shows the message.
bool SplitFacePoints::SetFace(FACE* face)
{
    Reset();
    if (face == nullptr)
        return false;
    const int kind = get_face_surface_kind(face);
    const double tolerance = corrected(settings_).curved_tolerance;
    const bool straight_u = kind == spline && is_spline_face_straight_along_u(face, tolerance);
    const bool straight_v = kind == spline && is_spline_face_straight_along_v(face, tolerance);
    ENTITY_LIST edges;
    // The range test relies on the order of the surface kind constants. A spline face qualifies
    // only if it is straight along u or v within the tolerance.
    const bool suitable = (kind >= plane && kind <= elliptical_cone) || straight_u || straight_v;
    if (!suitable || !api_get_edges(face, edges).ok() || edges.count() == 0) {
        refuse();
        return false;
    }
    const BODY* body = owning_body(face);
    body_transf_ = body != nullptr && body->transform() != nullptr ? body->transform()->transform() : SPAtransf();
    for (ENTITY* e : edges)
        edges_.push_back(static_cast<EDGE*>(e));
    face_ = face;
    kind_ = kind;
    straight_u_ = straight_u;
    straight_v_ = straight_v;
    if (kind_ == spline) {
        FaceParamRange range;
        const surface& s = face->geometry()->equation();
        u_start_ = s.param_range_u().start_pt();
        u_end_ = s.param_range_u().end_pt();
        v_start_ = s.param_range_v().start_pt();
        v_end_ = s.param_range_v().end_pt();
        // The whole surface's range, set above, stays as the fallback when the face's own narrower
        // range can't be found.
        if (get_spline_face_param_range(face, range)) {
            u_start_ = range.u_start;
            u_end_ = range.u_end;
            v_start_ = range.v_start;
            v_end_ = range.v_end;
        }
    } else if (kind_ != plane) {
        take_axis();
    }
    return true;
}

// The axis and apex of a cylinder or cone face, and how far the face
// reaches along the axis.
void SplitFacePoints::take_axis()
{
    const ::cone& surface = static_cast<const CONE*>(face_->geometry())->def();
    axis_root_ = surface.base.centre * body_transf_;
    axis_ = SPAvector(surface.base.normal) * body_transf_;
    // The transform may scale the normal; at unit length, the dot products below measure distance
    // along the axis.
    axis_ = axis_ / axis_.len();
    has_apex_ = !surface.cylinder();
    if (has_apex_)
        apex_ = surface.apex() * body_transf_;
    // The limits start inverted so that the first sample sets both.
    axis_low_ = std::numeric_limits<double>::max();
    axis_high_ = -axis_low_;
    for (const EDGE* edge : edges_)
        for (int i = 0; i <= extent_samples; ++i) {
            const double along = (edge_point(edge, double(i) / extent_samples, body_transf_) - axis_root_) % axis_;
            axis_low_ = std::min(axis_low_, along);
            axis_high_ = std::max(axis_high_, along);
        }
}

// Fills first_end and second_end from c.point. On a plane both stay at the point, since no
// direction is preferred there.
void SplitFacePoints::line_ends(SplitCandidate& c) const
{
    if (kind_ == plane) {
        c.first_end = c.second_end = c.point;
        return;
    }
    if (kind_ == spline) {
        spline_line_ends(c);
        return;
    }
    // Along the ruling (a cylinder) or towards the apex (a cone), from the
    // plane across the axis at one end of the face to the one at the other.
    SPAvector d = axis_;
    // At the apex itself the direction would be a division by zero, so the axis is used instead.
    if (has_apex_ && (apex_ - c.point).len() > 1e-9)
        d = (apex_ - c.point) / (apex_ - c.point).len();
    const double rise = d % axis_;
    // A line running square to the axis never reaches the end planes, and the divisions below need
    // a rise other than zero.
    if (std::fabs(rise) < 1e-12) {
        c.first_end = c.second_end = c.point;
        return;
    }
    const double along = (c.point - axis_root_) % axis_;
    // Dividing by rise turns axial distance into distance along d. With the face from 0 to 10, the
    // point at 4 and a rise of 0.5, the steps are -8 and 12. A negative rise flips both signs, so
    // first_end still lies at the low end.
    c.first_end = c.point + ((axis_low_ - along) / rise) * d;
    c.second_end = c.point + ((axis_high_ - along) / rise) * d;
}

// The straight parameter line through the point, from one end of the
// face's stretch to the other.
void SplitFacePoints::spline_line_ends(SplitCandidate& c) const
{
    const surface& s = face_->geometry()->equation();
    const SPAtransf to_body = body_transf_.inverse();
    const SPApar_pos at = s.param(c.point * to_body);
    // Straight along u means v is held and u runs across the range; u wins when the face is
    // straight both ways.
    const SPApar_pos first = straight_u_ ? SPApar_pos(u_start_, at.v) : SPApar_pos(at.u, v_start_);
    const SPApar_pos second = straight_u_ ? SPApar_pos(u_end_, at.v) : SPApar_pos(at.u, v_end_);
    c.first_end = s.eval_position(first) * body_transf_;
    c.second_end = s.eval_position(second) * body_transf_;
}

// Returns an empty list unless the edge belongs to the accepted face. The cursor is needed only
// for the perpendicular point and may be null.
std::vector<SplitCandidate> SplitFacePoints::EdgeSplitPoints(EDGE* edge, const SPAposition* cursor) const
{
    std::vector<SplitCandidate> found;
    if (face_ == nullptr || std::find(edges_.begin(), edges_.end(), edge) == edges_.end())
        return found;
    const int bits = settings_.snap_bits & (CanSnapCenter() ? ~0 : ~(split_snap::centre | split_snap::perpendicular));
    // Both line ends start as the point itself; the loop at the end replaces them.
    const auto add = [&](const SPAposition& p, int kind) { found.push_back({p, p, p, kind}); };
    const SPAposition start = edge_point(edge, 0.0, body_transf_);
    const SPAposition end = edge_point(edge, 1.0, body_transf_);
    if (bits & split_snap::end) {
        add(start, split_snap::end);
        // On a closed edge start and end coincide, and the point is offered once.
        if ((end - start).len() > 1e-9)
            add(end, split_snap::end);
    }
    if (bits & split_snap::middle)
        add(edge_point(edge, 0.5, body_transf_), split_snap::middle);
    const bool circular = is_ELLIPSE(edge->geometry());
    if (circular && (bits & (split_snap::quadrant | split_snap::centre))) {
        const auto* arc = static_cast<const ELLIPSE*>(edge->geometry());
        if (bits & split_snap::centre)
            add(arc->centre() * body_transf_, split_snap::centre);
        if (bits & split_snap::quadrant) {
            // The points of the circle at whole steps of the turn that lie
            // on the edge's part of it.
            const SPAinterval range = edge->param_range();
            const double step = 2.0 * std::numbers::pi / settings_.quadrant_count;
            // With four quadrants the step is about 1.571, so an arc from 0.5 to 3.5 gets points
            // at 1.571 and 3.142. The 1e-9 margins keep a quadrant that rounding puts just outside
            // the range. Quadrants at the arc's ends are left out when end points are offered
            // already.
            for (double t = std::ceil(range.start_pt() / step - 1e-9) * step; t <= range.end_pt() + 1e-9; t += step)
                if (!(bits & split_snap::end) || (t > range.start_pt() + 1e-9 && t < range.end_pt() - 1e-9))
                    add(edge->eval_position(t) * body_transf_, split_snap::quadrant);
        }
    }
    // Dividing by count + 1 leaves out both ends: a count of 3 gives 0.25, 0.5 and 0.75.
    if (bits & split_snap::on_curve)
        for (int i = 1; i <= settings_.on_curve_count; ++i)
            add(edge_point(edge, double(i) / (settings_.on_curve_count + 1), body_transf_), split_snap::on_curve);
    if ((bits & split_snap::perpendicular) && cursor != nullptr && is_STRAIGHT(edge->geometry()) &&
        (end - start).len() > 1e-9) {
        const SPAvector along = (end - start) / (end - start).len();
        // The foot of the cursor on the edge's straight line, found by projecting onto its unit
        // direction.
        add(start + ((*cursor - start) % along) * along, split_snap::perpendicular);
    }
    for (SplitCandidate& c : found)
        line_ends(c);
    return found;
}

// The point goes back through the inverse transform before the query, so the tolerance applies in
// the body's own coordinates. A negative distance counts as not on the face.
bool SplitFacePoints::on_face(const SPAposition& point) const
{
    SPAposition closest;
    const double distance = find_cls_ptto_face(point * body_transf_.inverse(), face_, closest);
    return distance >= 0.0 && distance < on_face_tolerance;
}

// Coinciding points return false without a message, while a later failure shows one. The tests run
// left to right, so the body is edited only once both points are known to lie on the face.
bool SplitFacePoints::SplitFace(const SPAposition& first, const SPAposition& second) const
{
    if (face_ == nullptr || (first - second).len() < 1e-9)
        return false;
    services::WaitCursor wait;
    if (on_face(first) && on_face(second) && split_imported_body_face(face_, first, second))
        return true;
    refuse();
    return false;
}
