/*
 * Runs a two-click distance measurement over the edges under the cursor. Activate saves the
 * picking and highlight states, starts a measurement and shows the drawing; OnMouseMove picks an
 * entity and, if an edge yields a point, moves the origin and measure point; OnClick goes from a
 * free origin to a fixed one to a frozen measurement; Deactivate puts the saved states back. The
 * drawing reads the points from the tool, so a change is followed by a redraw. shown_in_ remembers
 * which view holds the drawing, so it is removed from that one even if the manager's view has
 * changed.
 */
#include "tools/measure_tool.h"

#include <cmath>

#include "model/neighbours/tool_manager_interface.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "platform/vm/math/spa_convert.h"
#include "platform/vm/view/view_interface.h"
#include "tools/measure_readouts.h"
#include "tools/measure_tool_seams.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

double screen_distance(const vm_view_point& a, ToolPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Where the pick ray through the pixel meets the plane; false for a ray
// parallel to it.
bool ray_on_plane(IVMView& view, ToolPoint point, const SPAposition& origin, const SPAvector& normal, SPAposition& met)
{
    const vm_ray ray = view.GetPickRay(point.x, point.y);
    const SPAvector direction(ray.direction.x, ray.direction.y, ray.direction.z);
    const double along = direction % normal;
    // Nearly parallel rays are turned away too, since the division below would throw the point far
    // off.
    if (std::fabs(along) < 1e-12)
        return false;
    const SPAposition start(ray.origin.x, ray.origin.y, ray.origin.z);
    // Solves for the distance along the ray: a start 10 above the plane with direction (0, 0, -1)
    // gives -10 / -1 = 10. A negative result is accepted as well.
    met = start + (((origin - start) % normal) / along) * direction;
    return true;
}

}  // namespace

vm_qvl_measure_tool::vm_qvl_measure_tool() : drawing_(vm_make<MeasureToolDrawing>(this)) {}

vm_qvl_measure_tool::~vm_qvl_measure_tool()
{
    // The drawing is held through an interface pointer and could outlive the tool if another
    // holder keeps it, so its raw pointer back to the tool is cleared.
    hide_drawing();
    drawing_->Detach();
}

IQVLToolManager* vm_qvl_measure_tool::get_ToolManager() const { return manager_; }

IVMView* vm_qvl_measure_tool::view() const
{
    ToolView* window = manager_ != nullptr ? manager_->get_View() : nullptr;
    return window == nullptr ? nullptr : window->visualization_view();
}

void vm_qvl_measure_tool::show_drawing()
{
    // Taking it out first keeps it from being added twice and clears it from a view shown earlier.
    hide_drawing();
    shown_in_ = view();
    if (shown_in_ != nullptr) {
        shown_in_->get_DisplayObjectHost()->AddDisplayObject(drawing_.get());
        shown_in_->Redraw();
    }
}

void vm_qvl_measure_tool::hide_drawing()
{
    if (shown_in_ != nullptr) {
        shown_in_->get_DisplayObjectHost()->RemoveDisplayObject(drawing_.get());
        shown_in_->Redraw();
    }
    shown_in_ = nullptr;
}

void vm_qvl_measure_tool::Activate()
{
    // The tool picks alone, through the single pick, so that the manager's
    // hover does not highlight and select on its own.
    if (manager_ != nullptr)
        saved_picking_suspended_ = manager_->SuspendPicking(true);
    if (single_pick_ != nullptr)
        saved_highlight_ = single_pick_->get_HighlightOn();
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
    new_measurement_ = true;
    origin_fixed_ = false;
    entity_ = nullptr;
    // An export origin chosen before the tool started stays.
    if (select_origin_ == 0)
        origin_ = SPAposition(0, 0, 0);
    measure_point_ = SPAposition(0, 0, 0);
    // Comes after the resets, so that readouts loaded from the tool belong to the new measurement.
    measure_panel().begin_measuring(this, select_origin_ != 0);
    if (select_origin_ == 0 && single_pick_ != nullptr)
        single_pick_->set_HighlightOn(true);
    show_drawing();
}

void vm_qvl_measure_tool::Deactivate()
{
    hide_drawing();
    entity_ = nullptr;
    measure_panel().end_measuring();
    if (manager_ != nullptr)
        manager_->SuspendPicking(saved_picking_suspended_);
    if (single_pick_ != nullptr) {
        // Activate switches the highlight on only outside the select-origin mode, so it is put
        // back under the same condition. This needs select_origin_ to be cleared after it, not
        // before.
        if (select_origin_ == 0)
            single_pick_->set_HighlightOn(saved_highlight_);
        single_pick_->Reset();
    }
    measure_panel().show_part_manager();
    select_origin_ = 0;
}

// chosen may be written even when the result is false, so callers pass a local and use it only on
// true.
bool vm_qvl_measure_tool::snapped_point(EDGE* edge, ToolPoint point, SPAposition& chosen) const
{
    const CURVE* curve = edge->geometry();
    if (curve == nullptr)
        return false;
    // A circle or arc means its centre, wherever on it the cursor is.
    if (is_ELLIPSE(curve)) {
        // The curve lies in its body's coordinates; the owner's transform takes the centre into
        // the model.
        chosen = static_cast<const ELLIPSE*>(curve)->centre() * get_owner_body_transf(edge);
        return true;
    }
    IVMView* v = view();
    if (v == nullptr || edge->start() == nullptr || edge->end() == nullptr)
        return false;
    const SPAposition S = get_vertex_model_position(edge->start());
    const SPAposition E = get_vertex_model_position(edge->end());
    const SPAposition M = S + 0.5 * (E - S);
    const double to_start = screen_distance(v->project_to_view(vm_from_spa(S)), point);
    const double to_end = screen_distance(v->project_to_view(vm_from_spa(E)), point);
    const double to_middle = screen_distance(v->project_to_view(vm_from_spa(M)), point);
    // Nearness is judged on the screen. The start wins only when strictly nearest, and the middle
    // wins a tie with the end: distances 5, 5 and 9 to start, middle and end choose the middle.
    if (to_start < to_end && to_start < to_middle)
        chosen = S;
    else
        chosen = to_middle <= to_end ? M : E;

    // On a flat the cursor must lie near the chosen point in the flat's own
    // plane: farther than a sixteenth of the edge's chord the point stays
    // where it was, so that the measurement does not jump along long edges.
    double snap_distance = 0.0;
    // Without a flat, or with a ray parallel to its plane, the distance stays zero and any edge
    // with length passes the test below.
    if (const flat_object* flat = find_body_flat_object(edge)) {
        const bool model_view = single_pick_ != nullptr && single_pick_->get_DisplayType() == display_model;
        const SPAtransf frame = model_view ? flat->get_ReferenceToModelTransf() : flat->get_ReferenceTransf();
        SPAvector normal = SPAvector(0, 0, 1) * frame;
        if (normal.len() > 0.0)
            normal = normal / normal.len();
        SPAposition met;
        if (ray_on_plane(*v, point, chosen, normal, met))
            snap_distance = (met - chosen).len();
    }
    // M - S is half the chord, so an eighth of it is a sixteenth of the whole: a chord of 160
    // allows less than 10. Ends that coincide give a tolerance of zero, which the strict
    // comparison refuses.
    const double tolerance = (M - S).len() / 8.0;
    return snap_distance < tolerance;
}

bool vm_qvl_measure_tool::OnMouseMove(ToolPoint point)
{
    // Cleared before the pick, so that a miss leaves null. The panel is told before the
    // measurement test, so edges are still described once a measurement is frozen.
    entity_ = nullptr;
    if (single_pick_ != nullptr && single_pick_->Pick(point, hover_filter, hover_aperture))
        entity_ = single_pick_->get_PickedEntity();
    measure_panel().set_entity(entity_);
    if (entity_ == nullptr || !is_EDGE(entity_) || !new_measurement_)
        return false;
    SPAposition chosen;
    if (!snapped_point(static_cast<EDGE*>(entity_), point, chosen))
        return false;
    // Until the origin is fixed both points move together and the distance is zero; afterwards
    // only the measure point follows.
    if (!origin_fixed_)
        origin_ = chosen;
    measure_point_ = chosen;
    measure_panel().refresh();
    if (shown_in_ != nullptr)
        shown_in_->Redraw();
    return false;
}

// The clicked pixel is not used: a click accepts the points left by the last move that snapped,
// even when the cursor is no longer on an edge.
bool vm_qvl_measure_tool::OnClick(ToolPoint)
{
    if (select_origin_ != 0) {
        // Tested first because the default export only returns false and would leave the user
        // without a message.
        if (NeighbourSlot<ActiveViewDxfExport>::installed() == nullptr)
            services::message_box("The DXF export is not available in this version.");
        else
            active_view_dxf_export().export_dxf();
        return true;
    }
    if (!new_measurement_)
        return true;
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(cursor_id);
    if (origin_fixed_) {
        // The second click freezes the measurement.
        new_measurement_ = false;
        // Released now, so that the next measurement starts with a free origin. Until then
        // OnMouseMove leaves both points alone, because new_measurement_ is false.
        origin_fixed_ = false;
        measure_panel().set_new_measurement_check(false);
        if (single_pick_ != nullptr)
            single_pick_->Reset();
    } else {
        origin_fixed_ = true;
    }
    show_drawing();
    return true;
}

bool vm_qvl_measure_tool::GetPrompt(ToolPoint, std::string& text)
{
    // The first case that holds wins, so a picked entity that is not an edge with a curve gives an
    // empty prompt rather than one of the hints.
    if (entity_ != nullptr)
        text = describe_measured_entity(entity_).short_text;
    else if (select_origin_ != 0)
        text = "Select Origin";
    else if (new_measurement_)
        text = "Select Edge to place measure point";
    else
        text = "Select Edge to Display info";
    return true;
}
