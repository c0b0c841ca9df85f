/*
 * Puts a drawing into the active view and has it show the export dialog's placement aids. Activate
 * adds the drawing to the view's host and Deactivate takes it out again, with shown_in_
 * remembering which view that was. At each redraw the drawing asks the tool for its dialog and
 * reads the aids afresh, so no geometry is stored here. The dialog must be set after Activate,
 * which clears it.
 */
#include "tools/plane_overlay_tool.h"

#include <array>

#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/props/props.h"
#include "tools/tool_drawing_pen.h"
#include "platform/vm/view/view_interface.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

rgb_color as_rgb(const options::RgbColor& c) { return {c.red, c.green, c.blue}; }

}  // namespace

vm_qvl_plane_overlay_tool::vm_qvl_plane_overlay_tool() : drawing_(vm_make<PlaneOverlayDrawing>(this)) {}

vm_qvl_plane_overlay_tool::~vm_qvl_plane_overlay_tool()
{
    if (shown_in_ != nullptr)
        shown_in_->get_DisplayObjectHost()->RemoveDisplayObject(drawing_.get());
    // The drawing may outlive the tool if someone else still holds it; with its tool pointer null,
    // a later Draw returns at once.
    drawing_->Detach();
}

IVMView* vm_qvl_plane_overlay_tool::view() const
{
    ToolView* window = manager_ != nullptr ? manager_->get_View() : nullptr;
    return window == nullptr ? nullptr : window->visualization_view();
}

void vm_qvl_plane_overlay_tool::set_ExportDialog(const PlaneOverlaySource* dialog)
{
    dialog_ = dialog;
    // The redraw makes the new dialog's aids appear, or the old ones vanish when dialog is null.
    if (shown_in_ != nullptr)
        shown_in_->Redraw();
}

void vm_qvl_plane_overlay_tool::Activate()
{
    // Kept so that removal reaches the same host even if the manager's view changes meanwhile;
    // null when there is no manager or window.
    shown_in_ = view();
    if (shown_in_ != nullptr)
        shown_in_->get_DisplayObjectHost()->AddDisplayObject(drawing_.get());
    dialog_ = nullptr;
}

void vm_qvl_plane_overlay_tool::Deactivate()
{
    // The pick's inclusion list is emptied on leaving, so no restriction in it carries over to the
    // next tool.
    if (single_pick_ != nullptr)
        single_pick_->lists().inclusion.clear();
    if (shown_in_ != nullptr) {
        shown_in_->get_DisplayObjectHost()->RemoveDisplayObject(drawing_.get());
        // Redrawn after the removal, so that the aids disappear from the screen.
        shown_in_->Redraw();
    }
    shown_in_ = nullptr;
    dialog_ = nullptr;
}

void PlaneOverlayDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter*,
                               IVMDisplayObjectHost*)
{
    const PlaneOverlaySource* dialog = tool_ != nullptr ? tool_->get_ExportDialog() : nullptr;
    if (dialog == nullptr || draw3d == nullptr || context == nullptr || !dialog->show_aids())
        return;
    double line_size = 1.0;
    rgb_color widgets{0.0, 0.0, 1.0};
    rgb_color highlight{1.0, 1.0, 0.0};
    if (COptionsHolder::HasGeneral()) {
        const COptionsGeneral& general = COptionsHolder::GetGeneral();
        line_size = general.GetLineSizeSlider();
        widgets = as_rgb(general.GetWidgetsColor());
        highlight = as_rgb(general.GetHighlightColor());
    }
    if (dialog->show_origin_marker()) {
        // Starts at the model's origin, which stands when the dialog has none of its own; that is
        // why the answer below can be ignored.
        SPAposition P(0, 0, 0);
        (void)dialog->origin(P);
        const double s = dialog->origin_marker_size();
        const SPAposition a = P, b(P.x() + s, P.y(), P.z()), c(P.x() + s, P.y() + s, P.z()), d(P.x(), P.y() + s, P.z());
        // Lines are given as pairs of end points, so each corner appears twice: four sides take
        // eight points. The square grows from the origin towards +x and +y.
        const std::array<vm_vec3, 8> square{to_vm(a), to_vm(b), to_vm(b), to_vm(c),
                                            to_vm(c), to_vm(d), to_vm(d), to_vm(a)};
        const ToolPen green(context, {0.0, 1.0, 0.0}, line_size);
        draw3d->Lines(square.data(), square.size());
    }
    // Leaving here also skips the connection lines, which show only together with the outline.
    if (!dialog->show_outline())
        return;
    const std::vector<SPAposition> corners = dialog->outline();
    if (corners.size() >= 2) {
        std::vector<vm_vec3> sides;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            sides.push_back(to_vm(corners[i]));
            // The modulo closes the loop: with four corners, i = 3 joins corner 3 to corner 0.
            // Fewer than two corners draw nothing.
            sides.push_back(to_vm(corners[(i + 1) % corners.size()]));
        }
        // One wider than the marker and connection lines, so the outline stands out from them.
        const ToolPen pen(context, widgets, line_size + 1.0);
        draw3d->Lines(sides.data(), sides.size());
    }
    if (!dialog->show_connection_lines())
        return;
    const std::vector<SPAposition> starts = dialog->connection_starts();
    const std::vector<SPAposition> ends = dialog->connection_ends();
    std::vector<vm_vec3> lines;
    // Stops at the shorter list, so five starts and three ends give three lines and unpaired
    // points are left out.
    for (std::size_t i = 0; i < starts.size() && i < ends.size(); ++i) {
        lines.push_back(to_vm(starts[i]));
        lines.push_back(to_vm(ends[i]));
    }
    if (lines.empty())
        return;
    const ToolPen pen(context, highlight, line_size);
    draw3d->Lines(lines.data(), lines.size());
}
