/*
 * Runs the interactive creation of a flange: a click picks a straight edge, a settings dialog
 * supplies the values, a preview with three dimensions follows, and applying hands a request to
 * flange_creation. pick_edge turns the edge into a frame in model coordinates, which get_Preview
 * and update_Dimensions combine with the dialog's values. The tool keeps its own edge and origin
 * for the preview while make_request reads the dialog's, so OnClick passes each pick on. Until a
 * dialog exists, clicks, moves and applying return false. A freeform flange ends by starting the
 * sketch tool inside the same undo step.
 */
#include "tools/flange_tool.h"

#include "display/dimension_display_object.h"
#include "features/bend_placement_geometry.h"
#include "features/flange_bend_feature.h"
#include "model/objects/bend_object.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/neighbours/regeneration_neighbour.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "model/framework/active_model_root.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/cursor_ids.h"
#include "platform/services/messages.h"
#include "platform/services/string_table.h"
#include "platform/vm/view/view_interface.h"
#include "platform/vm/input/input_event.h"
#include "tools/edge_point_pick.h"
#include "tools/flange_tool_drawing.h"
#include "tools/sketch_tool.h"
#include "tools/preview_objects.h"
#include "tools/tool_manager.h"

#include <cmath>

namespace {

constexpr int string_select_origin = 61603;
constexpr int string_select_edge = 61604;
constexpr int string_create_flange = 41651;
constexpr int hover_filter = 4;
constexpr int hover_aperture = 8;

vm_vec3 dimension_point(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }
vm_vec3 dimension_point(const SPAvector& v) { return {v.x(), v.y(), v.z()}; }

// Distance of a dimension line from the measured points, the sum of two designer options. It is
// 0.0 while no general options exist, which must be tested before GetDesigner is called.
double dimension_offset()
{
    if (!COptionsHolder::HasGeneral())
        return 0.0;
    const COptionsDesigner& designer = COptionsHolder::GetDesigner();
    return designer.m_dblExtendBeyondDimLines + designer.m_dblOffsetFromContour;
}

// Null both when no model is active and when the active root is of another type, since
// dynamic_cast of a null pointer is null too.
smpart_manager* active_root()
{
    entity_qvl* root = find_active_model_root();
    return dynamic_cast<smpart_manager*>(root);
}

// Whether some part of the model has a feature a flange can start from.
bool model_has_features()
{
    smpart_manager* root = active_root();
    for (smpart* part = root == nullptr ? nullptr : root->get_FirstSMPart(); part != nullptr;
         part = part->get_NextSMPart())
        if (part->get_FirstFeature() != nullptr)
            return true;
    return false;
}

}  // namespace

vm_qvl_flange_tool::vm_qvl_flange_tool() : drawing_(vm_make<FlangeToolDrawing>(this))
{
    // The dimensions start suppressed because there is no picked edge to measure yet;
    // update_Dimensions lifts that once a preview exists.
    for (auto& dimension : dimensions_) {
        dimension = vm_make<vm_qvl_dimension_display_object>();
        dimension->set_Offset(dimension_offset());
        dimension->set_Suppressed(true);
    }
}

vm_qvl_flange_tool::~vm_qvl_flange_tool()
{
    // The preview is taken out of the windows first, while the drawing and the dimensions still
    // exist. The drawing was built with a pointer to this tool, so it is detached before the tool
    // goes away.
    show_preview(false);
    drawing_->Detach();
}

IVMView* vm_qvl_flange_tool::view() const
{
    ToolView* tool_view = manager_ != nullptr ? manager_->get_View() : nullptr;
    return tool_view != nullptr ? tool_view->visualization_view() : nullptr;
}

// ---- activation ---------------------------------------------------------------------

void vm_qvl_flange_tool::Activate()
{
    // The dialog is made once, on the first activation, and reused afterwards with the settings it
    // holds. The factory may give none, in which case the tool stays without settings and the next
    // activation tries again.
    if (settings_ == nullptr)
        settings_ = flange_settings_dialogs().make(*this);
    if (settings_ == nullptr) {
        services::message_box("The Create Flange Settings dialog is not available in this version.");
        return;
    }
    settings_->Show();
}

void vm_qvl_flange_tool::Deactivate()
{
    // The tool forgets its edge and origin before the dialog and the preview go, so a later
    // activation needs a new pick before get_Preview returns anything.
    edge_ = nullptr;
    origin_ = nullptr;
    if (single_pick_ != nullptr)
        single_pick_->Reset();
    if (settings_ != nullptr && settings_->IsVisible())
        settings_->Hide();
    show_preview(false);
}

void vm_qvl_flange_tool::show_preview(bool on)
{
    // Set before update_Dimensions runs, because that method reads this flag to decide whether to
    // compute a preview at all.
    preview_shown_ = on;
    // In every window of the document of the picked edge's part.
    flat_object* flat = on && edge_ != nullptr ? find_flat_object(edge_) : nullptr;
    show_preview_in_list(on, flat != nullptr ? flat->get_Part() : nullptr, view(), shown_in_, drawing_.get(),
                         dimensions_);
    // When switching off, the dimensions are left as they are: they have just been handed to
    // show_preview_in_list together with the drawing, and the next switch on recomputes them.
    if (on)
        update_Dimensions();
    drawing_->Redisplay();
}

// ---- picking ----------------------------------------------------------------------------

bool vm_qvl_flange_tool::pick_edge(EDGE* edge)
{
    // All refusals come before the frame or the picked edge is touched, so a failed pick leaves
    // the earlier edge, origin and frame usable.
    if (edge == nullptr || edge->is_lost() || !is_STRAIGHT(edge->geometry()))
        return false;
    // The request serves here only as a carrier for the flat and the two vertex references; its
    // settings keep their defaults and are dropped on return.
    flange_creation::Request request;
    if (!flange_creation::request_edge(edge, request))
        return false;
    const SPAtransf to_model = request.flat->get_ReferenceToModelTransf();
    SPAposition start(0, 0, 0), end(0, 0, 0);
    (void)request.start.get_Position(start);
    (void)request.end.get_Position(end);
    // The vertex references give positions in the flat's own coordinates. The preview is drawn in
    // the model, so both ends are transformed before the frame is derived from them.
    start = start * to_model;
    end = end * to_model;
    smpart* part = request.flat->get_Part();
    frame_.start = start;
    // Kept at full length, not normalised: it carries the edge's length as well as its direction.
    // Users that need a direction normalise it themselves, as update_Dimensions does.
    frame_.edge = end - start;
    frame_.normal = normalise(SPAvector(0.0, 0.0, 1.0) * to_model);
    // The operator is the cross product, so the order of the operands fixes the side. An edge of
    // (10, 0, 0) with the normal (0, 0, 1) gives (0, -10, 0), normalised to (0, -1, 0). Swapping
    // them would point the flange to the other side of the edge.
    frame_.in_plane = normalise(frame_.edge * SPAvector(frame_.normal));
    frame_.thickness = part != nullptr ? part->get_Thickness() : 0.0;
    edge_on_bend_ = is_bend_object(request.flat);
    if (edge_on_bend_) {
        // The flange leaves a bend zone the way the sheet leaves it.
        if (SPAunit_vector exit; get_flange_direction_after_bend(static_cast<bend_object*>(request.flat), exit)) {
            frame_.in_plane = exit;
            // The normal is rebuilt from the new direction so that the three axes keep the
            // handedness used above: (0, -1, 0) crossed with (1, 0, 0) gives (0, 0, 1) again. If
            // no exit direction is found, the frame of the flat stays.
            frame_.normal = normalise(SPAvector(exit) * SPAvector(normalise(frame_.edge)));
        }
    }
    edge_ = edge;
    // An origin belongs to the edge it was picked for, so a new edge drops it.
    origin_ = nullptr;
    return true;
}

// Looks for a vertex or edge point under the cursor and stores entity and position together. On
// failure both members stay unchanged, so while the mouse moves over empty space the last point
// found remains the candidate that a click accepts.
bool vm_qvl_flange_tool::pick_origin_at(ToolPoint point)
{
    IVMView* v = view();
    if (v == nullptr)
        return false;
    const InterfacePtr<IVMInputPosition> event =
        vm_make_input_event(v, point.x, point.y, vm_button_none, 0, false, false);
    const int display_type = single_pick_ != nullptr ? single_pick_->get_DisplayType() : display_model;
    SPAposition at;
    // The position goes into a local first and reaches the member only once an entity was found.
    ENTITY* found = pick_edge_point(event.get(), at, display_type);
    if (found == nullptr)
        return false;
    origin_ = found;
    origin_position_ = at;
    return true;
}

SPAposition vm_qvl_flange_tool::get_OriginOffsets() const
{
    return edge_ == nullptr ? SPAposition(0.0, 0.0, 0.0) : flange_preview::origin_offsets(frame_, origin_position_);
}

bool vm_qvl_flange_tool::OnClick(ToolPoint point)
{
    if (settings_ == nullptr || manager_ == nullptr)
        return false;
    // While an origin is being selected, a click means the origin and not a new edge, so this case
    // must come before pick_edge.
    if (settings_->IsVisible() && settings_->IsUserOrigin() && settings_->IsSelectingOrigin()) {
        // The point last shown under the cursor becomes the origin.
        settings_->SetUserOrigin(origin_, origin_position_, get_OriginOffsets(), true);
        show_preview(edge_ != nullptr);
        return true;
    }
    if (!pick_edge(manager_->get_PickedEdge()))
        return false;
    // With a user origin wanted, the click that picks the edge may pick the
    // origin too: the edge's point nearest the cursor.
    if (settings_->IsUserOrigin())
        (void)pick_origin_at(point);
    if (!settings_->IsVisible())
        settings_->Show();
    // The edge goes to the dialog before the origin, and both before the preview is shown, since
    // the preview is computed from the dialog's values.
    settings_->SetEdge(edge_);
    settings_->SetUserOrigin(origin_, origin_position_, get_OriginOffsets(), true);
    show_preview(true);
    return true;
}

bool vm_qvl_flange_tool::OnMouseMove(ToolPoint point)
{
    if (settings_ == nullptr || single_pick_ == nullptr)
        return false;
    // Without a user origin the tool follows whatever reference the dialog holds. While one is
    // being selected, the point under the cursor is tracked instead and edge hovering is skipped.
    // Every path returns false.
    if (!settings_->IsUserOrigin()) {
        origin_ = settings_->GetUserOriginReference();
    } else if (settings_->IsSelectingOrigin()) {
        single_pick_->Reset();
        if (pick_origin_at(point)) {
            settings_->ShowOriginOffsets(get_OriginOffsets());
            drawing_->Redisplay();
        }
        return false;
    }
    // Highlighting is on only for the length of this pick, so other uses of the shared pick object
    // do not inherit it.
    single_pick_->set_HighlightOn(true);
    (void)single_pick_->Pick(point, hover_filter, hover_aperture);
    single_pick_->set_HighlightOn(false);
    return false;
}

bool vm_qvl_flange_tool::OnCommand(int id)
{
    if (id != command_create_flange || manager_ == nullptr || active_root() == nullptr)
        return false;
    // The tool is made active first if another one is; then the command acts like a click on the
    // edge the manager already holds as picked. The command counts as handled even if that edge is
    // refused.
    if (manager_->get_ActiveToolKind() != tool_flange)
        manager_->ActivateTool(tool_flange, true);
    (void)OnClick(ToolPoint{});
    return true;
}

bool vm_qvl_flange_tool::GetPrompt(ToolPoint, std::string& text)
{
    const bool selecting_origin = settings_ != nullptr && settings_->IsVisible() && settings_->IsUserOrigin() &&
                                  settings_->IsSelectingOrigin();
    text = services::load_string(selecting_origin ? string_select_origin : string_select_edge);
    if (manager_ != nullptr)
        manager_->SetText(true, text);
    return true;
}

int vm_qvl_flange_tool::GetCursor() { return services::ids::IDC_FLANGE_TOOL; }

bool vm_qvl_flange_tool::AddContextMenuItems(ToolPoint, std::vector<ContextMenuItem>& menu)
{
    // The entry is left out while the dialog is open, as a flange is already being set up, and in
    // a model where no part has a feature.
    if ((settings_ != nullptr && settings_->IsVisible()) || !model_has_features())
        return false;
    menu.emplace_back(services::load_string(string_create_flange), command_create_flange);
    return true;
}

// ---- the preview --------------------------------------------------------------------------

std::optional<flange_preview::Preview> vm_qvl_flange_tool::get_Preview() const
{
    if (edge_ == nullptr || settings_ == nullptr)
        return std::nullopt;
    const FlangeSettingsSource& s = *settings_;
    flange_preview::Values values;
    // The preview takes the angle in radians, whereas make_request passes degrees; the two must
    // not be exchanged.
    values.angle_radians = s.GetBendAngleRadians();
    values.flipped = s.GetFlipBendAngle();
    values.inner_radius = s.GetInnerRadius();
    values.position_mode = s.GetPositionMode();
    values.first = s.GetPositionFirst();
    values.second = s.GetPositionSecond();
    // Two lengths are passed: the resulting flat length and the length as typed, which can differ
    // because the typed one depends on the length method and the reference it is measured to.
    values.flat_length = s.GetResultFlatLength();
    values.typed_length = s.GetFlatLength();
    values.length_method = s.GetFlangeMethod();
    values.end_reference = s.GetFlangeTargetType();
    // The set-back of the align method reaches the flange through the
    // relief's cut; every align method but "Zero" makes one (a "None" relief
    // sets the whole edge back).
    values.setback = s.GetAlignMethod() != flange_creation::align_zero ? s.GetAlignOffset() : 0.0;
    values.user_origin = s.IsUserOrigin();
    // The tool's own origin is used here, not the dialog's, so the preview can follow a point that
    // is still only hovered over.
    values.has_origin = origin_ != nullptr;
    values.origin = origin_position_;
    return flange_preview::compute(frame_, values);
}

const IVMDisplayObject* vm_qvl_flange_tool::get_Drawing() const { return drawing_.get(); }

vm_qvl_dimension_display_object* vm_qvl_flange_tool::get_Dimension(int index) const
{
    // The index is checked while still signed, so a negative one gives null instead of turning
    // into a huge unsigned value. Indices 0 and 1 are the position dimensions, 2 is the length.
    return index >= 0 && index < 3 ? dimensions_[static_cast<std::size_t>(index)].get() : nullptr;
}

void vm_qvl_flange_tool::update_Dimensions()
{
    const std::optional<flange_preview::Preview> preview = preview_shown_ ? get_Preview() : std::nullopt;
    // These point into the local preview, which outlives the loop below. Entries left null, as
    // when there is no preview, suppress their dimension.
    const flange_preview::Dimension* placed[3] = {nullptr, nullptr, nullptr};
    if (preview) {
        placed[0] = &preview->first;
        placed[1] = &preview->second;
        placed[2] = &preview->length;
    }
    constexpr int model_coordinates = 3;
    for (std::size_t i = 0; i < 3; ++i) {
        vm_qvl_dimension_display_object& dimension = *dimensions_[i];
        if (placed[i] == nullptr || !placed[i]->shown) {
            dimension.set_Suppressed(true);
            continue;
        }
        // Read again at each update, so a changed option takes effect without making the
        // dimensions anew.
        dimension.set_Offset(dimension_offset());
        // Position dimensions lie in the flat's plane, offset to the side
        // the flange leaves; the length lies in the plane square to the
        // edge, offset square to its own direction.
        const SPAvector along = normalise(frame_.edge);
        // For an edge along (1, 0, 0) and a length measured along (0, 0, 5), the cross product
        // below is (0, -5, 0), so the length dimension is offset along (0, -1, 0), square to both.
        const SPAvector measured = placed[i]->to - placed[i]->from;
        const SPAvector offset_side =
            i < 2 ? SPAvector(frame_.in_plane) : SPAvector(normalise(along * measured));
        const vm_vec3 normal = dimension_point(i < 2 ? SPAvector(frame_.normal) : along);
        dimension.SetLinear(dimension_point(placed[i]->from), dimension_point(placed[i]->to), dimension_point(offset_side), dimension_point(placed[i]->from), normal,
                            nullptr, nullptr, 0, 0, model_coordinates);
    }
}

// ---- apply ------------------------------------------------------------------------------------

flange_creation::Request vm_qvl_flange_tool::make_request() const
{
    // Needs a dialog: settings_ is dereferenced unchecked, and ApplyFlange tests it beforehand.
    // The edge comes from the dialog, so clearing the tool's own edge does not affect the request.
    flange_creation::Request request;
    const FlangeSettingsSource& s = *settings_;
    (void)flange_creation::request_edge(s.GetEdge(), request);
    request.relief_method = s.GetReliefMethod();
    request.align_method = s.GetAlignMethod();
    request.align_offset = s.GetAlignOffset();
    request.position_mode = s.GetPositionMode();
    request.first = s.GetPositionFirst();
    request.second = s.GetPositionSecond();
    request.relief_gap = s.GetReliefGap();
    request.relief_depth = s.GetReliefDepth();
    request.angle_degrees = s.GetBendAngleDegrees();
    request.flipped = s.GetFlipBendAngle();
    request.length_method = s.GetFlangeMethod();
    request.base_reference = s.GetFlangeOriginType();
    request.end_reference = s.GetFlangeTargetType();
    request.flat_length = s.GetFlatLength();
    request.sketch_type = s.GetSketchType();
    request.sketch_origin = s.GetSketchOrigin();
    request.create_offset_line = s.IsCreateOffsetLine();
    // The origin kind, entity and position are set together or not at all; a user origin that was
    // wanted but never picked falls back to the default kind.
    if (s.IsUserOrigin() && s.GetUserOriginReference() != nullptr) {
        request.origin_kind = flange_creation::user_origin_kind;
        request.origin = s.GetUserOriginReference();
        request.origin_position = s.GetUserOriginPosition();
    }
    return request;
}

bool vm_qvl_flange_tool::ApplyFlange()
{
    // The edge is tested again because the model may have changed since it was picked.
    EDGE* edge = settings_ == nullptr ? nullptr : settings_->GetEdge();
    if (edge == nullptr || edge->is_lost() || !is_STRAIGHT(edge->geometry()))
        return false;
    const flange_creation::Request request = make_request();
    // A freeform flange is drawn by the sketch tool: without it nothing is
    // built, rather than a bend waiting for a sketch that never comes.
    auto* sketcher = manager_ != nullptr ? dynamic_cast<vm_qvl_sketch_tool*>(manager_->tool(tool_sketch)) : nullptr;
    if (request.sketch_type == flange_creation::sketch_freeform && sketcher == nullptr) {
        services::message_box("Sketching a freeform flange is not available in this version.");
        return false;
    }
    // The preview and the tool's picks are dropped before the build, because regenerating the part
    // replaces its bodies and could leave them referring to topology that is gone. They stay
    // dropped if the build fails, so the preview needs a new pick.
    show_preview(false);
    edge_ = nullptr;
    origin_ = nullptr;
    const flange_creation::Result made = flange_creation::apply(request);
    if (!made.ok) {
        services::message_box(made.why);
        return false;
    }
    if (request.sketch_type == flange_creation::sketch_freeform) {
        // The sketch starts at the new flat's base edge within the flange's
        // undo step: cancelling it takes the flange back as well. It is drawn
        // on the flange's own plane, joins the flange's group, measures from
        // the picked edge's line and, when asked, takes the base edge's line
        // as its first side, instead of making construction of its own.
        sketcher->set_KeepUndoGroup(true);
        // All of this is handed over before the append command below starts the sketch. The picked
        // edge's line exists only for an edge on a plain flat, so this may be null for one on a
        // bend.
        sketcher->set_OriginSource(made.picked_edge_line);
        sketcher->set_EdgeLine(made.base_edge_line);
        sketcher->set_OriginSnapKind(request.sketch_origin);
        sketcher->set_BasePlane(made.plane);
        sketcher->set_Group(made.flange_group);
        sketcher->set_UseEdgeLine(settings_->IsAutoAttachToBend());
        (void)manager_->set_PickedEntity(made.base_edge);
        (void)manager_->OnCommand(vm_qvl_sketch_tool::append_freeform_command);
        // Returns before the redraw steps below: a freeform build stops before its regeneration,
        // so there are no regenerated bodies to show yet.
        return true;
    }
    // The creation regenerated the part through the model alone: what it
    // reported is shown, and the windows rebuild what they show of the part
    // before the redraw, which would otherwise draw its replaced bodies
    // (nothing at all). The part is not regenerated again: that would cost
    // as much as the whole build's last pass and change nothing.
    show_regeneration_messages(made.messages);
    smpart* part = made.bend != nullptr ? made.bend->get_SMPart() : nullptr;
    // The neighbour is optional, so its slot is tested before use; without one, the redraw of the
    // tool's own view still follows.
    if (NeighbourSlot<RegenerationNeighbour>::installed() != nullptr && part != nullptr)
        regeneration_neighbour().show_regenerated_part(part);
    if (IVMView* v = view())
        v->Redraw();
    return true;
}
