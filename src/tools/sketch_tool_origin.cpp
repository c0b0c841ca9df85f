// The sketch tool's origin of a sketch appended at an edge: after the edge
// click of a freeform sketch the next click picks, among the plane's snap
// points, the point the sketch's vertices are measured from. Also the hold
// of the first two freeform vertices on the edge's line.

#include "tools/sketch_tool.h"

#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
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

bool vm_qvl_sketch_tool::pick_pending_origin(ToolPoint point)
{
    snap_point* under = snap_point_under(point);
    if (under == nullptr)
        return false;
    (void)api_run([&] {
        snap_point* origin = under->copy_to_Feature(nullptr, sketch_);
        if (origin == nullptr)
            return;
        sketch_->set_SnapPointParameter(sketch_feature::origin_snap_point_parameter, origin, 0);
        sketch_->update_VertexDimensions();
    });
    plane_->clear_SnapPoints();
    sketch_->set_ShowDisplayObjects(true);
    sketch_->select_VertexDimension(vertex_index_);
    sketch_variables_panel().set_origin_pick(false);
    sketch_variables_panel().enable_origin_pick(true);
    set_origin_pending(false);
    // Drawing goes on from here: the plane offers every snap point again
    // and the rubber band follows the cursor.
    plane_->update_SnapPoints(origin_pick_snap_kinds, sketch_);
    track(point);
    return true;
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
