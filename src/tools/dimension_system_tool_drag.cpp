// The dimension system tool's widget drag: a press on one of a system's
// balls or arrows, a red rubber line from it to the model point under the
// cursor while the button is held, and the system solved again on release.

#include <array>

#include "dimensions/systems/dimension_system3d.h"
#include "dimensions/systems/system_bodies.h"
#include "display/draw_options.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/objects/mapping_attribs.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/math/spa_convert.h"
#include "platform/vm/view/view_interface.h"
#include "tools/dimension_system_tool.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

using namespace dimensions;

namespace {

// The filter and aperture of the pick under the dragged widget.
constexpr unsigned drag_pick_filter = 1;
constexpr int drag_pick_aperture = 8;

// A widget's code is carried by its body; the pick hands over the body
// itself, or a face or edge of it where the view does not tell the bodies'
// codes.
int widget_code(ENTITY* widget)
{
    const entity_type* kind = find_entity_type(widget);
    if (kind == nullptr && widget != nullptr && !is_BODY(widget))
        kind = find_entity_type(get_owner(widget));
    return kind != nullptr ? kind->get_TypeOfEntity() : 0;
}

}  // namespace

vm_qvl_dimension_system_tool::vm_qvl_dimension_system_tool()
    : drawing_(vm_make<DimensionSystemToolDrawing>(this))
{
}

vm_qvl_dimension_system_tool::~vm_qvl_dimension_system_tool()
{
    show_drawing(false);
    drawing_->Detach();
}

void vm_qvl_dimension_system_tool::show_drawing(bool on)
{
    IVMView* view = nullptr;
    if (on && manager_ != nullptr && manager_->get_View() != nullptr)
        view = manager_->get_View()->visualization_view();
    if (view == shown_in_)
        return;
    if (shown_in_ != nullptr)
        shown_in_->get_DisplayObjectHost()->RemoveDisplayObject(drawing_.get());
    shown_in_ = view;
    if (shown_in_ != nullptr)
        shown_in_->get_DisplayObjectHost()->AddDisplayObject(drawing_.get());
}

bool vm_qvl_dimension_system_tool::OnBeginDrag(ToolPoint)
{
    ENTITY* picked = single_pick_ != nullptr ? single_pick_->get_PickedEntity() : nullptr;
    if (picked == nullptr)
        return false;
    ENTITY* owner = find_picked_feature(picked);
    if (!is_dimension_system3d(owner))
        return false;
    drag_widget_ = picked;
    drag_code_ = widget_code(picked);
    drag_system_ = static_cast<dimension_system3d*>(owner);
    (void)drag_system_->set_ShowDisplayObjects(true);
    // The dragged widget is lit until it is let go.
    ENTITY_LIST lit;
    lit.add(drag_widget_);
    (void)shell_neighbour().highlight_entities(lit, true);
    return true;
}

bool vm_qvl_dimension_system_tool::OnDrag(ToolPoint point)
{
    if (single_pick_ != nullptr && drag_system_ != nullptr) {
        // The widgets themselves are never hit, so that the pick finds what
        // lies under them.
        single_pick_->set_PickWhileButtonDown(true);
        single_pick_->lists().exclusion.clear();
        for (BODY* body : drag_system_->get_DisplayBodies())
            if (body != nullptr)
                single_pick_->lists().exclusion.insert(body);
    }
    ToolView* window = manager_ != nullptr ? manager_->get_View() : nullptr;
    IVMView* view = window != nullptr ? window->visualization_view() : nullptr;
    if (drag_widget_ == nullptr || drag_system_ == nullptr || view == nullptr)
        return true;
    if (single_pick_ != nullptr)
        (void)single_pick_->Pick(point, drag_pick_filter, drag_pick_aperture);
    // The model point under the cursor shows at the cursor's pixel.
    rubber_.end_x = point.x;
    rubber_.end_y = point.y;
    const vm_view_point start = view->project_to_view(vm_from_spa(drag_system_->get_BodyPosition(drag_code_)));
    rubber_.start_x = start.x;
    rubber_.start_y = start.y;
    rubber_.shown = true;
    show_drawing(true);
    view->Redraw();
    return true;
}

bool vm_qvl_dimension_system_tool::OnEndDrag(ToolPoint)
{
    rubber_.shown = false;
    if (single_pick_ != nullptr) {
        single_pick_->set_PickWhileButtonDown(false);
        single_pick_->lists().exclusion.clear();
    }
    if (drag_widget_ != nullptr) {
        ENTITY_LIST lit;
        lit.add(drag_widget_);
        (void)shell_neighbour().highlight_entities(lit, false);
    }
    drag_widget_ = nullptr;
    if (drag_system_ != nullptr) {
        if (drag_system_->is_stored_in_part())
            (void)regenerate_part(drag_system_->get_SMPart(), drag_system_);
        else
            (void)drag_system_->solve_constraint();
    }
    if (shown_in_ != nullptr)
        shown_in_->Redraw();
    return true;
}

void DimensionSystemToolDrawing::Draw(IVMDraw3D*, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter*,
                                      IVMDisplayObjectHost*)
{
    if (tool_ == nullptr || draw2d == nullptr || context == nullptr || !tool_->rubber_line().shown)
        return;
    const RubberLine& r = tool_->rubber_line();
    double line_width = 1.0, point_size = 3.0;
    if (COptionsHolder::HasGeneral()) {
        line_width = COptionsHolder::GetGeneral().GetLineSizeSlider();
        point_size = COptionsHolder::GetGeneral().GetPointSizeSlider();
    }
    auto material = display::make_material({1.0, 0.0, 0.0});
    auto props = display::make_drawing_props(0, line_width, point_size);
    if (material)
        context->PushMaterialProps(material.get());
    if (props)
        context->PushDrawingProps(props.get());
    // Each end as a small square of the point size, and the line between.
    const double h = point_size / 2.0;
    for (const std::array<double, 2> at : {std::array<double, 2>{r.start_x, r.start_y}, {r.end_x, r.end_y}}) {
        const double square[] = {at[0] - h, at[1] - h, at[0] + h, at[1] - h, at[0] + h, at[1] + h, at[0] - h, at[1] + h};
        draw2d->Polygon2D(square, 4);
    }
    const double line[] = {r.start_x, r.start_y, r.end_x, r.end_y};
    draw2d->Lines2D(line, 2);
    if (props)
        context->PopDrawingProps();
    if (material)
        context->PopMaterialProps();
}
