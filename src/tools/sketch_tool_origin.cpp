// The sketch tool's origin of a sketch appended at an edge: after the edge
// click of a freeform sketch the next click picks, among the plane's snap
// points, the point the sketch's vertices are measured from; at a bend the
// origin and the first side come from the construction lines the flange
// creation hands over. Also the hold of the first two freeform vertices on
// the edge's line.

#include "tools/sketch_tool.h"

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/construction_line.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tools/sketch_origin_anchor.h"
#include "tools/sketch_tool_seams.h"
#include "tools/tool_manager.h"

namespace {

constexpr int origin_pick_snap_kinds = 0xffff;

}  // namespace

void vm_qvl_sketch_tool::set_origin_pending(bool pending)
{
    if (pending == origin_pending_)
        return;
    origin_pending_ = pending;
    // The entities' handles would take the click meant for the origin.
    if (manager_ != nullptr)
        manager_->SuspendWidgets(pending);
}

snap_point* vm_qvl_sketch_tool::snap_point_under(ToolPoint point)
{
    if (sketch_ == nullptr || plane_ == nullptr)
        return nullptr;
    double x = 0, y = 0, z = 0;
    if (!position_on_plane(point, x, y, z))
        return nullptr;
    plane_->update_SnapPoints(origin_pick_snap_kinds, sketch_);
    history_manager* history = get_active_history_manager();
    smpart_manager* root = history == nullptr ? nullptr : history->get_SMPartManager();
    const int mask = root == nullptr ? origin_pick_snap_kinds : root->get_SnapTypes();
    SPAposition snapped;
    int kind = 0;
    snap_point* found = nullptr;
    plane_->snap_Position({x, y, z}, 1, sketch_, snapped, kind, found, mask);
    return found;
}

void vm_qvl_sketch_tool::hold_on_base_line()
{
    // The first side of a sketch appended on the base line runs along the
    // edge: its two vertices keep y = 0 in the edge's frame.
    if (!on_base_line_ || target_flat_ == nullptr || sketch_ == nullptr || vertex_index_ > 1)
        return;
    SPAposition on_edge = sketch_->get_ReferenceVertexPosition(vertex_index_);
    on_edge = SPAposition(on_edge.x(), 0.0, on_edge.z());
    (void)api_run([&] { sketch_->move_Vertex(vertex_index_, on_edge); });
}

void vm_qvl_sketch_tool::origin_from_source()
{
    construction_entity* source = origin_source();
    if (sketch_ == nullptr || plane_ == nullptr || source == nullptr)
        return;
    (void)api_run([&] { (void)sketch_origin::anchor(*plane_, *sketch_, *source, origin_snap_kind_); });
}

bool vm_qvl_sketch_tool::vertices_from_edge_line()
{
    construction_line* line = use_edge_line_ && target_flat_ != nullptr && is_bend_object(target_flat_)
                                  ? edge_line()
                                  : nullptr;
    if (line == nullptr || sketch_ == nullptr)
        return false;
    // The edge line runs along the bend: its end is the first vertex, its
    // start the second, and the rubber band goes on from there.
    const SPAposition ends[2] = {line->get_EndPosition(), line->get_StartPosition()};
    (void)api_run([&] {
        for (int i = 0; i < 2; ++i) {
            sketch_->set_VertexPosition(i, ends[i], false, false, false, origin_pick_snap_kinds);
            sketch_->append_VertexDimensions();
            sketch_->set_VertexCount(i + 2);
            sketch_->allocate_DisplayPoints(i + 2);
        }
        vertex_index_ = 2;
    });
    sketch_->update_display();
    sketch_->select_VertexDimension(vertex_index_);
    sketch_variables_panel().refresh_grid();
    return true;
}
