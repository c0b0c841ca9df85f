// A profile vertex snapped on its sketch plane: to the plane's snap points,
// or to the grid as the vertex's own dimensions measure it, so that typed
// and snapped values agree. A vertex snapped to a point follows that point
// from then on through a copy of it on the vertex entity.

#include "sketch/sketch_feature.h"

#include "model/history/event_recorders.h"
#include "model/objects/flat_object.h"
#include "options/options_holder.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point.h"
#include "sketch/snap_point_binding.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"

#include <cmath>
#include <vector>

namespace {

bool designer_snap_on() { return COptionsHolder::GetSheet() == nullptr || COptionsHolder::GetDesigner().m_blnSnap; }

double to_multiple(double value, double spacing) { return spacing > 0.0 ? std::round(value / spacing) * spacing : value; }

}  // namespace

SPAposition sketch_feature::snap_VertexPosition(int vertex, const SPAposition& p, int snap_mask, snap_point*& used)
{
    used = nullptr;
    auto* plane = flat_ != nullptr ? dynamic_cast<sketch_plane*>(flat_->get_SketchPlane()) : nullptr;
    if (plane == nullptr)
        return p;
    SPAposition q = p;
    int kind = 0;
    (void)plane->snap_Position(p, 0, this, q, kind, used, snap_mask);
    if (kind != snap_grid)
        return q;
    used = nullptr;
    SPAposition origin;
    const sketch_vertex_dimensions* dimensions = get_VertexDimensions(vertex);
    if (dimensions == nullptr || !dimensions->get_ReferencePoint(origin) || !designer_snap_on() || !plane->get_SnapOn())
        return q;
    // The grid of the vertex's dimensions: at their reference point, the x
    // axis along the flat's reference direction.
    const SPAtransf reference = flat_->get_ReferenceTransf();
    SPAvector x = SPAvector(1.0, 0.0, 0.0) * reference;
    x = SPAvector(x.x(), x.y(), 0.0);
    if (x.len() <= SPAresabs)
        return q;
    x = (1.0 / x.len()) * x;
    const SPAvector y(-x.y(), x.x(), 0.0);
    const SPAvector d = p - origin;
    const double u = to_multiple(d.x() * x.x() + d.y() * x.y(), plane->get_SnapSpacingX());
    const double v = to_multiple(d.x() * y.x() + d.y() * y.y(), plane->get_SnapSpacingY());
    return origin + u * x + v * y + SPAvector(0.0, 0.0, d.z());
}

snap_point* rebind_snap_point(ENTITY* owner, snap_point* used, feature* sketch)
{
    if (owner == nullptr)
        return nullptr;
    // Join corners belong to the join, not to this edit.
    std::vector<snap_point*> old;
    for (ATTRIB* a = owner->attrib(); a != nullptr; a = a->next())
        if (auto* s = dynamic_cast<snap_point*>(a); s != nullptr && dynamic_cast<snap_point_join_corner*>(s) == nullptr)
            old.push_back(s);
    for (snap_point* s : old) {
        s->detach();
        record_delete_attrib_event(s, owner);
    }
    if (used == nullptr)
        return nullptr;
    snap_point* copy = used->copy_to_Feature(owner, sketch);
    if (copy != nullptr)
        record_create_attrib_event(copy, owner);
    return copy;
}

void sketch_feature::bind_VertexSnapPoint(int vertex, snap_point* used)
{
    if (rebind_snap_point(get_VertexEntity(vertex), used, this) == nullptr)
        return;
    if (sketch_vertex_dimensions* dimensions = get_VertexDimensions(vertex))
        dimensions->set_RelativeFlag(false);
}
