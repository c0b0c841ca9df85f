// A sketch's outline taken whole and put back whole (sketch_outline.h):
// the profile arrays, the outline body's points and curves, the corner the
// body's listing starts at, and the corners' dimensions.

#include "sketch/sketch_feature.h"

#include "model/objects/flat_object.h"
#include "model/operations/sketch_topology_edits.h"
#include "platform/kernel/geometry/ellipse.h"
#include "platform/kernel/geometry/straight.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/point.h"
#include "sketch/sketch_vertex_dimensions.h"

namespace {

// Exact comparison with no tolerance: a coordinate that differs in its last digit counts as
// changed and is written again, so an outline put back holds the very numbers that were taken.
bool stored_equal(const SPAposition& a, const SPAposition& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}
bool stored_equal(const SPAvector& a, const SPAvector& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

// Reads a side into plain values, so the snapshot does not depend on the edge's curve staying as
// it is. A missing curve, or one that is neither an ellipse nor a straight, yields just the
// parameter range, with arc and the other fields left at their defaults.
SketchOutlineCurve curve_of(const EDGE* edge)
{
    SketchOutlineCurve taken;
    taken.start_param = edge->start_param();
    taken.end_param = edge->end_param();
    const CURVE* curve = edge->geometry();
    if (curve != nullptr && is_ELLIPSE(curve)) {
        const ellipse& def = static_cast<const ELLIPSE*>(curve)->def();
        taken.arc = true;
        taken.origin = def.centre;
        taken.direction = def.normal;
        taken.major_axis = def.major_axis;
        // The one factor field holds the radius ratio for an arc and the parameter scale for a
        // line. The arc flag tells which, so put_back_curve must branch on it before reading the
        // factor.
        taken.factor = def.radius_ratio;
    } else if (curve != nullptr && is_STRAIGHT(curve)) {
        const straight& def = static_cast<const STRAIGHT*>(curve)->def();
        taken.origin = def.root_point;
        taken.direction = def.direction;
        taken.factor = def.param_scale;
    }
    return taken;
}

// The side takes the curve and range as taken; false where the side is
// not of the curve's kind (its topology was not put back first).
bool put_back_curve(EDGE* edge, const SketchOutlineCurve& taken)
{
    CURVE* curve = edge->geometry();
    if (curve == nullptr)
        return false;
    // The kind is checked before each cast, because an arc's values written into a straight would
    // be meaningless.
    if (taken.arc) {
        if (!is_ELLIPSE(curve))
            return false;
        auto* arc = static_cast<ELLIPSE*>(curve);
        const ellipse& now = arc->def();
        // The definition is set only where one of its values differs, so a side the change did not
        // touch keeps its curve unwritten.
        if (!stored_equal(now.centre, taken.origin) || !stored_equal(now.normal, taken.direction) ||
            !stored_equal(now.major_axis, taken.major_axis) || now.radius_ratio != taken.factor) {
            // Starting from a copy of the present definition keeps whatever else it holds beyond
            // the four values taken.
            ellipse def = now;
            def.centre = taken.origin;
            def.normal = taken.direction;
            def.major_axis = taken.major_axis;
            def.radius_ratio = taken.factor;
            arc->set_def(def);
        }
    } else {
        if (!is_STRAIGHT(curve))
            return false;
        auto* line = static_cast<STRAIGHT*>(curve);
        const straight& now = line->def();
        if (!stored_equal(now.root_point, taken.origin) || !stored_equal(now.direction, taken.direction) ||
            now.param_scale != taken.factor) {
            straight def = now;
            def.root_point = taken.origin;
            def.direction = taken.direction;
            def.param_scale = taken.factor;
            line->set_def(def);
        }
    }
    // The range comes after the curve because its two parameters are measured on that curve.
    if (edge->start_param() != taken.start_param || edge->end_param() != taken.end_param)
        edge->set_param_range(SPAinterval(taken.start_param, taken.end_param));
    return true;
}

}  // namespace

SketchOutline sketch_feature::get_Outline() const
{
    SketchOutline outline;
    // Without profile arrays n is 0: positions, centres, middles, radii and curves come out empty,
    // while the dimensions are still taken below.
    const int n = arrays_exist_ ? count_ : 0;
    // Copies only the corners in use: count_ gives how many entries are valid, so the arrays must
    // hold at least that many.
    const auto first = [n](const std::vector<SPAposition>& all) {
        return std::vector<SPAposition>(all.begin(), all.begin() + n);
    };
    outline.positions = first(positions_);
    outline.centres = first(centres_);
    outline.middles = first(mid_points_);
    outline.radii.assign(radii_.begin(), radii_.begin() + n);
    // Curves are taken only when the body's lists agree with the corner count. Otherwise they stay
    // empty, which set_Outline reads as an outline without a body to put back.
    if (static_cast<int>(edge_entities_.size()) == n && static_cast<int>(vertex_entities_.size()) == n && n > 0) {
        for (const EDGE* edge : edge_entities_)
            outline.curves.push_back(curve_of(edge));
        outline.first_vertex = vertex_entities_.front();
    }
    outline.dimensions_owned = dimensions_owned_;
    for (sketch_vertex_dimensions* d : dimensions_) {
        SketchOutlineDimensions taken;
        taken.entity = d;
        // A null dimension still gets an entry, so the list comes back with the same length and
        // order.
        if (d != nullptr) {
            taken.vertex = d->get_VertexIndex();
            taken.reference = d->get_ReferenceVertex();
            taken.relative = d->get_Relative();
            taken.mode = d->get_MeasureMode();
            taken.selected = d->get_Selected();
            taken.distance_x = d->get_StoredDistanceX();
            taken.distance_y = d->get_StoredDistanceY();
            taken.locked = d->get_LockedParameter();
        }
        outline.dimensions.push_back(taken);
    }
    return outline;
}

// Puts a taken outline back: array sizes are checked first, then the body's listing is lined up,
// then arrays, points, curves and dimensions are written, and the display is filled last from the
// new values. The body must already have the snapshot's number of corners and sides, since no
// topology is built here.
bool sketch_feature::set_Outline(const SketchOutline& outline)
{
    const int n = outline.count();
    if (flat_ == nullptr || static_cast<int>(outline.centres.size()) != n ||
        static_cast<int>(outline.middles.size()) != n || static_cast<int>(outline.radii.size()) != n)
        return false;
    const bool with_body = !outline.curves.empty();
    if (with_body) {
        // The listing is turned to start at the snapshot's first corner before the lists are
        // refilled, so that index i means the same corner and side in both. Without it, a body
        // listed from another corner would get its positions shifted round.
        if (static_cast<int>(outline.curves.size()) != n || flat_->get_Body1D() == nullptr ||
            !start_outline_at(outline.first_vertex))
            return false;
        refill_EntityLists();
        if (static_cast<int>(vertex_entities_.size()) != n || static_cast<int>(edge_entities_.size()) != n)
            return false;
    }
    backup();
    // A sketch read from a file has its arrays only after its first
    // regeneration: an undo right after opening makes them here.
    if (!arrays_exist_)
        allocate_ProfileArrays(n);
    count_ = n;
    positions_ = outline.positions;
    centres_ = outline.centres;
    mid_points_ = outline.middles;
    radii_ = outline.radii;
    if (with_body) {
        for (int i = 0; i < n; ++i) {
            VERTEX* v = vertex_entities_[static_cast<std::size_t>(i)];
            if (!stored_equal(v->position(), outline.positions[static_cast<std::size_t>(i)]))
                v->geometry()->set_coords(outline.positions[static_cast<std::size_t>(i)]);
        }
        // By this point the arrays and points already hold the snapshot, so false from here means
        // an outline put back in part, unlike the refusals above, which come before the arrays are
        // written.
        for (int i = 0; i < n; ++i)
            if (!put_back_curve(edge_entities_[static_cast<std::size_t>(i)],
                                outline.curves[static_cast<std::size_t>(i)]))
                return false;
    }
    dimensions_owned_ = outline.dimensions_owned;
    // The list is refilled with the same dimension objects the snapshot points to; none is created
    // or erased here, so they must still exist.
    dimensions_.clear();
    for (const SketchOutlineDimensions& taken : outline.dimensions) {
        dimensions_.push_back(taken.entity);
        sketch_vertex_dimensions* d = taken.entity;
        if (d == nullptr)
            continue;
        d->set_VertexIndex(taken.vertex);
        d->set_ReferenceVertex(taken.reference);
        d->set_RelativeFlag(taken.relative);
        d->set_MeasureMode(taken.mode);
        d->set_Selected(taken.selected);
        d->set_StoredDistances(taken.distance_x, taken.distance_y);
        d->set_LockedParameter(taken.locked);
    }
    dimensions_changed_ = false;
    // Room for n display points is made before they are filled, since the corner count may have
    // just changed.
    allocate_DisplayPoints(n);
    fill_DisplayPoints();
    // The views' handles and radius dimensions follow the corner count.
    if (handles_exist_ && handle_count_ != n)
        create_Handles(n);
    if (segment_dimensions_exist_ && segment_dimension_count_ != n)
        create_SegmentDimensions(n);
    return true;
}
