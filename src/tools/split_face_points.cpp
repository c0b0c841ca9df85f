#include "tools/split_face_points.h"

#include "model/operations/edge_classification.h"
#include "model/operations/imported_body_edits.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/kernel/topology/transform.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int cannot_split_text = 61565;  // "Can not split face. Please try again"
// Samples along each edge that find a cylinder face's extent on its axis.
constexpr int extent_samples = 16;

SPAposition edge_point(const EDGE* edge, double fraction, const SPAtransf& t)
{
    const SPAinterval range = edge->param_range();
    return edge->eval_position(range.start_pt() + fraction * range.length()) * t;
}

}  // namespace

SplitFaceSettings corrected(SplitFaceSettings s)
{
    s.on_curve_count = std::max(s.on_curve_count, 2);
    s.quadrant_count = std::max(s.quadrant_count, 4) / 4 * 4;
    s.curved_tolerance = std::isfinite(s.curved_tolerance) ? std::max(s.curved_tolerance, 1e-8) : 0.2;
    if (s.snap_bits <= 0)
        s.snap_bits = split_snap::end | split_snap::quadrant;
    return s;
}

void SplitFacePoints::Reset()
{
    face_ = nullptr;
    kind_ = -1;
    edges_.clear();
    body_transf_ = SPAtransf();
}

bool SplitFacePoints::SetFace(FACE* face)
{
    Reset();
    if (face == nullptr)
        return false;
    const int kind = get_face_surface_kind(face);
    const bool cylinder_face = kind == surface_kind::circular_cylinder || kind == surface_kind::elliptical_cylinder;
    if (kind != surface_kind::plane && !cylinder_face)
        return false;
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok() || edges.count() == 0)
        return false;
    const BODY* body = owning_body(face);
    body_transf_ = body != nullptr && body->transform() != nullptr ? body->transform()->transform() : SPAtransf();
    for (ENTITY* e : edges)
        edges_.push_back(static_cast<EDGE*>(e));
    face_ = face;
    kind_ = cylinder_face ? cylinder : plane;
    if (kind_ == cylinder) {
        const auto* surface = static_cast<const CONE*>(face->geometry());
        axis_root_ = surface->root_point() * body_transf_;
        axis_ = SPAvector(surface->direction()) * body_transf_;
        axis_ = axis_ / axis_.len();
        axis_low_ = std::numeric_limits<double>::max();
        axis_high_ = -axis_low_;
        for (const EDGE* edge : edges_)
            for (int i = 0; i <= extent_samples; ++i) {
                const double along = (edge_point(edge, double(i) / extent_samples, body_transf_) - axis_root_) % axis_;
                axis_low_ = std::min(axis_low_, along);
                axis_high_ = std::max(axis_high_, along);
            }
    }
    return true;
}

void SplitFacePoints::line_ends(SplitCandidate& c) const
{
    if (kind_ != cylinder) {
        c.first_end = c.second_end = c.point;
        return;
    }
    const double along = (c.point - axis_root_) % axis_;
    c.first_end = c.point + (axis_low_ - along) * axis_;
    c.second_end = c.point + (axis_high_ - along) * axis_;
}

std::vector<SplitCandidate> SplitFacePoints::EdgeSplitPoints(EDGE* edge, const SPAposition* cursor) const
{
    std::vector<SplitCandidate> found;
    if (face_ == nullptr || std::find(edges_.begin(), edges_.end(), edge) == edges_.end())
        return found;
    const int bits = settings_.snap_bits & (CanSnapCenter() ? ~0 : ~(split_snap::centre | split_snap::perpendicular));
    const auto add = [&](const SPAposition& p, int kind) { found.push_back({p, p, p, kind}); };
    const SPAposition start = edge_point(edge, 0.0, body_transf_);
    const SPAposition end = edge_point(edge, 1.0, body_transf_);
    if (bits & split_snap::end) {
        add(start, split_snap::end);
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
            for (double t = std::ceil(range.start_pt() / step - 1e-9) * step; t <= range.end_pt() + 1e-9; t += step)
                if (!(bits & split_snap::end) || (t > range.start_pt() + 1e-9 && t < range.end_pt() - 1e-9))
                    add(edge->eval_position(t) * body_transf_, split_snap::quadrant);
        }
    }
    if (bits & split_snap::on_curve)
        for (int i = 1; i <= settings_.on_curve_count; ++i)
            add(edge_point(edge, double(i) / (settings_.on_curve_count + 1), body_transf_), split_snap::on_curve);
    if ((bits & split_snap::perpendicular) && cursor != nullptr && is_STRAIGHT(edge->geometry()) &&
        (end - start).len() > 1e-9) {
        const SPAvector along = (end - start) / (end - start).len();
        add(start + ((*cursor - start) % along) * along, split_snap::perpendicular);
    }
    for (SplitCandidate& c : found)
        line_ends(c);
    return found;
}

bool SplitFacePoints::SplitFace(const SPAposition& first, const SPAposition& second) const
{
    if (face_ == nullptr || (first - second).len() < 1e-9)
        return false;
    services::WaitCursor wait;
    if (split_imported_body_face(face_, first, second))
        return true;
    services::message_box(services::load_string(cannot_split_text));
    return false;
}
