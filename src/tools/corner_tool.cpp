/*
 * Previews a fillet or chamfer at a plate corner under the cursor and cuts it on a click; one
 * class serves both kinds and branches on kind_. A mouse move runs find_corner and accept, which
 * loads the corner into a preview feature owned by the tool. A click goes through accept to apply,
 * which adds the corner to the panel's feature or makes a new feature in its own group, then
 * regenerates the part. corner_ carries the corner from a hover or menu to a later command or
 * Commit. Panel edits run as BeginEdit, Commit and EndEdit, and Commit does nothing unless
 * editing_ is set.
 */
#include "tools/corner_tool.h"

#include <cmath>

#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/display_switches.h"
#include "features/feature_create_operations.h"
#include "features/fillet_attributes.h"
#include "features/fillet_feature.h"
#include "model/groups/group.h"
#include "model/groups/group_manager.h"
#include "model/history/event_recorders.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/operations/segment_fitting.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/application_globals.h"
#include "platform/services/messages.h"
#include "platform/vm/view/view_interface.h"
#include "tools/corner_tool_seams.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"

namespace {

constexpr int fillet_cursor = 184;
constexpr int chamfer_cursor = 338;
// The single pick prefers edges of this type code over faces; the corner
// of such an edge is its start.
constexpr int preferred_edge_code = 2048;

double designer_fillet_radius()
{
    return COptionsHolder::HasGeneral() ? COptionsHolder::GetDesigner().m_dblFilletRadius : 1.0;
}

// Both distances are set on every path, to 1.0 when no options are loaded, so callers can use them
// unchecked.
void designer_chamfer_distances(double& d1, double& d2)
{
    d1 = d2 = 1.0;
    if (COptionsHolder::HasGeneral()) {
        d1 = COptionsHolder::GetDesigner().m_dblChamferDistance1;
        d2 = COptionsHolder::GetDesigner().m_dblChamferDistance2;
    }
}

// A corner of a plate lying on an edge of another plate of its part is no
// free corner: cutting it would tear the joint between the two plates. Each
// flat's 2D body lies in its own reference frame, so both are compared in
// the model.
bool is_free_corner(VERTEX* vertex, flat_object* flat)
{
    if (flat == nullptr)
        return false;
    // A flat without an operation is not compared with other plates; its corner counts as free.
    if (!flat->get_Operation())
        return true;
    smpart* part = flat->get_Part();
    if (part == nullptr)
        return true;
    const SPAposition corner = get_vertex_model_position(vertex) * flat->get_ReferenceToModelTransf();
    for (ENTITY* entity : part->get_FlatObjects()) {
        if (!is_flat_object(entity))
            continue;
        auto* other = static_cast<flat_object*>(entity);
        // The plate itself must be skipped: the corner lies on the ends of its own edges and would
        // be refused every time.
        if (other == flat || !other->get_Operation() || other->get_Body2D() == nullptr)
            continue;
        const SPAtransf to_model = other->get_ReferenceToModelTransf();
        ENTITY_LIST edges;
        if (!api_get_edges(other->get_Body2D(), edges).ok())
            continue;
        // Each edge is tested as the straight segment between its two end vertices. A corner at
        // (5, 0, 0) is refused when another plate has an edge from (0, 0, 0) to (10, 0, 0) in the
        // model.
        for (int i = 0; i < edges.count(); ++i) {
            VERTEX* start = static_cast<EDGE*>(edges[i])->start();
            VERTEX* end = static_cast<EDGE*>(edges[i])->end();
            if (start != nullptr && end != nullptr &&
                is_point_on_segment(get_vertex_model_position(start) * to_model,
                                    get_vertex_model_position(end) * to_model, corner))
                return false;
        }
    }
    return true;
}

// Only x and y of the projected point count, so depth plays no part: a point seen at (103, 54)
// with the cursor at (100, 50) is 5 away. The view must not be null.
double screen_distance(IVMView* view, const SPAposition& model, const vm_view_point& cursor)
{
    const vm_view_point seen = view->project_to_view(vm_vec3{model.x(), model.y(), model.z()});
    return std::hypot(seen.x - cursor.x, seen.y - cursor.y);
}

}  // namespace

vm_qvl_corner_tool::vm_qvl_corner_tool(Kind kind) : kind_(kind) {}

CornerPanel& vm_qvl_corner_tool::panel() const
{
    if (kind_ == Kind::fillet)
        return fillet_panel();
    return chamfer_panel();
}

feature* vm_qvl_corner_tool::preview()
{
    // Made on first use and then kept for the life of the tool's hovering and clicking. When
    // creation fails preview_ stays null, callers get null, and the next call tries again.
    if (preview_ != nullptr)
        return preview_;
    // Made outside every part, so no part's history ever lists it.
    if (kind_ == Kind::fillet) {
        fillet_feature* made = nullptr;
        if (api_qvl_create_fillet_feature(nullptr, designer_fillet_radius(), &made).ok())
            preview_ = made;
    } else {
        double d1 = 1.0, d2 = 1.0;
        designer_chamfer_distances(d1, d2);
        chamfer_feature* made = nullptr;
        if (api_qvl_create_chamfer_feature(nullptr, d1, d2, &made).ok())
            preview_ = made;
    }
    return preview_;
}

void vm_qvl_corner_tool::take_designer_sizes()
{
    // Calling preview() here also creates the feature if need be, which ResetPreview and Activate
    // rely on when they hand preview_ to the panel right afterwards.
    feature* shown = preview();
    if (shown == nullptr)
        return;
    if (kind_ == Kind::fillet) {
        static_cast<fillet_feature*>(shown)->set_FilletRadius(designer_fillet_radius());
        return;
    }
    double d1 = 1.0, d2 = 1.0;
    designer_chamfer_distances(d1, d2);
    auto* chamfer = static_cast<chamfer_feature*>(shown);
    chamfer->set_ChamferDistance1(d1);
    chamfer->set_ChamferDistance2(d2);
}

void vm_qvl_corner_tool::ResetPreview()
{
    take_designer_sizes();
    panel().set_feature(preview_);
}

void vm_qvl_corner_tool::redraw()
{
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->redraw();
}

void vm_qvl_corner_tool::Activate()
{
    // Must come before the panel gets preview_: on the first activation this call is what creates
    // it.
    take_designer_sizes();
    if (manager_ != nullptr && manager_->get_View() != nullptr)
        manager_->get_View()->set_cursor(GetCursor());
    hover_valid_ = false;
    last_chamfer_corner_ = nullptr;
    panel().show();
    panel().set_feature(preview_);
    (void)set_all_display_objects(false);
}

void vm_qvl_corner_tool::Deactivate()
{
    hover_valid_ = false;
    // The pointer refers to corner data held by the preview, whose corners are removed below, so
    // it is dropped first. It also takes "Flip chamfer" off the context menu until a new corner is
    // previewed.
    last_chamfer_corner_ = nullptr;
    if (preview_ == nullptr)
        return;
    (void)preview_->set_ShowDisplayObjects(false);
    if (single_pick_ != nullptr)
        single_pick_->Reset();
    if (kind_ == Kind::fillet)
        static_cast<fillet_feature*>(preview_)->remove_Corners();
    else
        static_cast<chamfer_feature*>(preview_)->remove_Corners();
}

int vm_qvl_corner_tool::GetCursor() { return kind_ == Kind::fillet ? fillet_cursor : chamfer_cursor; }

bool vm_qvl_corner_tool::find_corner(ToolPoint point, VERTEX_REFERENCE& corner) const
{
    if (manager_ == nullptr)
        return false;
    VERTEX_REFERENCE start, end;
    // A preferred edge decides the matter alone: its start is the corner wherever the cursor is,
    // and if its vertices cannot be had the search fails without trying the picked edge.
    if (ENTITY* preferred = manager_->get_PickedEntity(preferred_edge_code); preferred != nullptr) {
        if (!is_EDGE(preferred) || !get_edge_vertex_references(static_cast<EDGE*>(preferred), start, end))
            return false;
        corner = start;
        return true;
    }
    EDGE* edge = manager_->get_PickedEdge();
    if (edge == nullptr || !get_edge_vertex_references(edge, start, end))
        return false;
    // In a view the end nearer the cursor on screen, measured in the view's
    // own coordinates, those of the tool point (a pick ray's origin would
    // not do: in perspective it is the eye, seen nowhere near the cursor).
    // A tie takes the end vertex.
    corner = end;
    ToolView* window = manager_->get_View();
    IVMView* view = window != nullptr ? window->visualization_view() : nullptr;
    SPAposition s(0, 0, 0), e(0, 0, 0);
    // With no view, or when an end has no model position, there is nothing to measure, and the end
    // vertex chosen above stands.
    if (view == nullptr || !start.get_ModelPosition(s) || !end.get_ModelPosition(e))
        return true;
    // With the start seen 4 pixels from the cursor and the end 9, the start is taken.
    const vm_view_point cursor{double(point.x), double(point.y), 0.0};
    if (screen_distance(view, s, cursor) < screen_distance(view, e, cursor))
        corner = start;
    return true;
}

bool vm_qvl_corner_tool::part_has_corner(smpart* part, const VERTEX_REFERENCE& corner) const
{
    // Walks back from the part's last feature through its whole chain. Only features of the tool's
    // own kind are asked, so a fillet at a corner does not count for the chamfer tool. A null part
    // has no corners.
    for (feature* f = part != nullptr ? part->get_Feature() : nullptr; f != nullptr; f = f->get_PreviousFeature()) {
        if (kind_ == Kind::fillet && is_fillet_feature(f) && static_cast<fillet_feature*>(f)->has_Corner(corner))
            return true;
        if (kind_ == Kind::chamfer && is_chamfer_feature(f) && static_cast<chamfer_feature*>(f)->has_Corner(corner))
            return true;
    }
    return false;
}

// Decides whether the corner can be cut and loads it into the preview on the way. The later tests
// run after the preview has changed, so a refusal can leave it holding the refused corner;
// OnMouseMove hides it in that case.
bool vm_qvl_corner_tool::accept(const VERTEX_REFERENCE& corner)
{
    feature* shown = preview();
    if (shown == nullptr || !corner.is_set())
        return false;
    VERTEX* vertex = nullptr;
    (void)corner.find_vertex(vertex);
    flat_object* flat = vertex != nullptr ? find_flat_object(vertex) : nullptr;
    smpart* part = flat != nullptr ? flat->get_Part() : nullptr;
    if (part == nullptr || !is_free_corner(vertex, flat))
        return false;
    if (kind_ == Kind::fillet) {
        auto* fillet = static_cast<fillet_feature*>(shown);
        // The preview holds one corner at a time, so the old one goes before the new one is added.
        // While the cursor stays at the same corner nothing is removed or added.
        if (!fillet->has_Corner(corner)) {
            fillet->remove_Corners();
            (void)fillet->add_Corner(corner);
        }
    } else {
        auto* chamfer = static_cast<chamfer_feature*>(shown);
        if (!chamfer->has_Corner(corner)) {
            chamfer->remove_Corners();
            // Kept so that flip_chamfer can turn this corner in place; a new corner starts with
            // the current flip_.
            last_chamfer_corner_ = chamfer->add_Corner(corner);
            if (last_chamfer_corner_ != nullptr)
                last_chamfer_corner_->set_Flip(flip_);
        }
    }
    // From here on the preview names a part although it is in no part's history. That is why
    // BeginEdit, EndEdit and Commit compare with preview_ besides asking for a missing part.
    shown->set_SMPart(part);
    // Only corners of exactly two edges, neither made by this kind of
    // feature, can be cut.
    ENTITY_LIST edges;
    if (!api_get_edges(vertex, edges).ok() || edges.count() != 2)
        return false;
    for (int i = 0; i < edges.count(); ++i) {
        if (kind_ == Kind::fillet ? find_fillet_attribute(edges[i]) != nullptr
                                  : find_chamfer_attribute(edges[i]) != nullptr)
            return false;
    }
    if (part_has_corner(part, corner))
        return false;
    // The preview takes its sizes from the feature in the panel, so a value changed there shows at
    // the next hover. An empty panel is given the preview itself.
    feature* from_panel = panel().get_feature();
    if (from_panel == nullptr) {
        panel().set_feature(shown);
        from_panel = shown;
    }
    if (kind_ == Kind::fillet && is_fillet_feature(from_panel)) {
        static_cast<fillet_feature*>(shown)->set_FilletRadius(
            static_cast<fillet_feature*>(from_panel)->get_FilletRadius());
    } else if (kind_ == Kind::chamfer && is_chamfer_feature(from_panel) && from_panel != shown) {
        // Mode and angle are copied along with the distances, as the two distances alone do not
        // carry the whole setting of a chamfer.
        const auto* source = static_cast<chamfer_feature*>(from_panel);
        auto* target = static_cast<chamfer_feature*>(shown);
        target->set_ChamferDistance1(source->get_ChamferDistance1());
        target->set_ChamferDistance2(source->get_ChamferDistance2());
        target->set_ChamferMode(source->get_ChamferMode());
        target->set_ChamferAngle(source->get_ChamferAngle());
    }
    return true;
}

// Makes a new feature with the corner, puts it into a new group and records both. With
// copy_preview the sizes come from the preview, otherwise from the designer options. The part and
// preview_ must not be null; apply checks both. Returns null when a step fails.
feature* vm_qvl_corner_tool::create_in_group(smpart* part, const VERTEX_REFERENCE& corner, bool copy_preview)
{
    smpart_manager* root = part->get_SMPartManager();
    // Tested before anything is made, since the new group has to be added to this manager.
    if (root == nullptr || root->get_GroupManager() == nullptr)
        return nullptr;
    feature* made = nullptr;
    ATTRIB* corner_data = nullptr;
    if (kind_ == Kind::fillet) {
        fillet_feature* fillet = nullptr;
        const double radius =
            copy_preview ? static_cast<fillet_feature*>(preview_)->get_FilletRadius() : designer_fillet_radius();
        if (!api_qvl_create_fillet_feature(part, radius, &fillet).ok())
            return nullptr;
        corner_data = fillet->add_Corner(corner);
        made = fillet;
    } else {
        chamfer_feature* chamfer = nullptr;
        double d1 = 1.0, d2 = 1.0;
        designer_chamfer_distances(d1, d2);
        const auto* shown = static_cast<chamfer_feature*>(preview_);
        if (copy_preview) {
            d1 = shown->get_ChamferDistance1();
            d2 = shown->get_ChamferDistance2();
        }
        if (!api_qvl_create_chamfer_feature(part, d1, d2, &chamfer).ok())
            return nullptr;
        ATTRIB_CHAMFERDATA* data = chamfer->add_Corner(corner);
        if (data != nullptr)
            data->set_Flip(flip_);
        if (copy_preview)
            chamfer->copy_parameters(*shown);
        corner_data = data;
        made = chamfer;
    }
    group* made_group = nullptr;
    if (!api_qvl_create_group(kind_ == Kind::fillet ? "Fillet" : "Chamfer", &made_group).ok())
        return nullptr;
    root->get_GroupManager()->add_SubGroup(made_group);
    // The owner and the feature before it must be read before add_Feature puts the feature into
    // the new group; afterwards the old place needed by the move event would be gone.
    group* from = made->get_GroupOwner();
    ENTITY* before = from == nullptr ? nullptr : from->get_PreviousFeature(made);
    made_group->add_Feature(made);
    record_delta_state_event();
    record_create_entity_event(made);
    if (corner_data != nullptr)
        record_create_attrib_event(corner_data, made);
    record_create_entity_event(made_group);
    // Recorded last because it refers to the feature and the group whose creation is recorded
    // above.
    record_move_entity_event(made, from, before, made_group, nullptr);
    return made;
}

// Cuts the corner for good: it picks the feature to carry it, regenerates the part and shows the
// result in the panel. A corner without a vertex, flat or part fails silently, while one already
// cut or a failed creation brings a message.
bool vm_qvl_corner_tool::apply(const VERTEX_REFERENCE& corner)
{
    VERTEX* vertex = nullptr;
    (void)corner.find_vertex(vertex);
    flat_object* flat = vertex != nullptr ? find_flat_object(vertex) : nullptr;
    smpart* part = flat != nullptr ? flat->get_Part() : nullptr;
    if (part == nullptr || preview() == nullptr)
        return false;
    if (part_has_corner(part, corner)) {
        services::message_box(kind_ == Kind::fillet ? "This Vertex is already associated with a Fillet!"
                                                    : "This Vertex is already associated with a Chamfer!");
        return false;
    }
    feature* target = panel().get_feature();
    if (target == nullptr) {
        panel().set_feature(preview_);
        target = preview_;
    }
    // The static casts in the branch below depend on this check, since the panel's feature is held
    // as a plain feature.
    const bool kind_matches = kind_ == Kind::fillet ? is_fillet_feature(target) : is_chamfer_feature(target);
    feature* made = nullptr;
    // A corner goes only into a feature of its own part: the panel's feature
    // takes it only when it is the last feature of that very part, so that
    // no second feature ever carries the same corner.
    if (target != preview_ && kind_matches && target->get_SMPart() == part && part->get_Feature() == target) {
        ATTRIB* corner_data = nullptr;
        if (kind_ == Kind::fillet) {
            corner_data = static_cast<fillet_feature*>(target)->add_Corner(corner);
        } else {
            ATTRIB_CHAMFERDATA* data = static_cast<chamfer_feature*>(target)->add_Corner(corner);
            if (data != nullptr)
                data->set_Flip(flip_);
            corner_data = data;
        }
        record_delta_state_event();
        if (corner_data != nullptr)
            record_create_attrib_event(corner_data, target);
        made = target;
    } else {
        // Sizes set for one part are not carried to another. With a radius of 5 in the panel on
        // part A and 2 in the options, a click on part B makes a fillet of 2. On part A, when the
        // panel's feature is no longer the last, the new fillet gets 5 through the preview.
        const bool other_part = target != preview_ && target->get_SMPart() != part;
        if (other_part)
            take_designer_sizes();
        made = create_in_group(part, corner, !other_part);
        if (made == nullptr) {
            services::message_box(kind_ == Kind::fillet ? "The fillet could not be created."
                                                        : "The chamfer could not be created.");
            return false;
        }
    }
    (void)regenerate_part(part);
    // With the made feature in the panel, the next click on this part adds its corner to that
    // feature, as long as it is still the part's last one.
    panel().set_feature(made);
    (void)preview_->set_ShowDisplayObjects(false);
    (void)made->set_ShowDisplayObjects(true);
    made->update_display();
    return true;
}

std::vector<feature*> vm_qvl_corner_tool::dependents_of(feature* edited)
{
    std::vector<feature*> dependents;
    smpart* part = edited != nullptr ? edited->get_SMPart() : nullptr;
    if (part == nullptr)
        return dependents;
    const ENTITY_LIST following = part->get_FollowingDependents(edited);
    // The edited feature itself and entities that are not features are left out, so the tint
    // covers just the features that depend on it.
    for (ENTITY* e : following)
        if (e != edited && is_feature(e))
            dependents.push_back(static_cast<feature*>(e));
    return dependents;
}

// Starts or refreshes an edit and shows the feature. A null feature counts as success with nothing
// started; false means that the dependents could not be tinted, but the edit runs all the same.
bool vm_qvl_corner_tool::BeginEdit(feature* edited)
{
    if (edited == nullptr)
        return true;
    (void)edited->set_ShowDisplayObjects(true);
    edited->update_display();
    bool tinted = true;
    // The tool's own preview belongs to no part's history: nothing follows it.
    if (!editing_ && edited != preview_ && edited->get_SMPart() != nullptr) {
        // Reached only when no edit is running, so repeated calls do not tint twice. Commit clears
        // editing_, which lets the BeginEdit after it tint the rebuilt dependents.
        const std::vector<feature*> dependents = dependents_of(edited);
        tinted = dependents.empty() || dependent_feature_tint().tint(dependents);
    }
    editing_ = true;
    edited_ = edited;
    redraw();
    return tinted;
}

// Leaves the feature itself displayed and takes the tint from its dependents. It does not check
// that an edit is running or that this feature is the one being edited; corner_feature_edit::end
// compares with edited() first.
void vm_qvl_corner_tool::EndEdit(feature* edited)
{
    if (edited == nullptr)
        return;
    (void)edited->set_ShowDisplayObjects(true);
    edited->update_display();
    // Found anew: a dependent tinted at the start may be gone since (undo),
    // and one added since may have been tinted after a commit.
    if (edited != preview_ && edited->get_SMPart() != nullptr) {
        const std::vector<feature*> dependents = dependents_of(edited);
        if (!dependents.empty())
            (void)dependent_feature_tint().untint(dependents);
    }
    editing_ = false;
    edited_ = nullptr;
    redraw();
}

bool vm_qvl_corner_tool::Commit(feature* edited)
{
    if (!editing_ || edited == nullptr)
        return false;
    // Cleared whether or not the commit succeeds, so a second Commit needs another BeginEdit.
    // edited_ is kept, and EndEdit clears it.
    editing_ = false;
    bool committed = false;
    // The preview has no history to rebuild, so committing it means cutting corner_, and this
    // fails if no corner was set yet. A feature in a part already has its corners and only needs
    // its part regenerated.
    if (edited == preview_ || edited->get_SMPart() == nullptr) {
        committed = corner_.is_set() && apply(corner_);
    } else {
        committed = !regenerate_part(edited->get_SMPart()).status.is_error();
    }
    if (single_pick_ != nullptr)
        single_pick_->Reset();
    return committed;
}

vm_qvl_corner_tool* corner_tool_of_active_document(vm_qvl_corner_tool::Kind kind)
{
    // Gives null when there is no active tool manager or it is of another type, so callers must
    // check the result.
    auto* tools = dynamic_cast<vm_qvl_tool_manager*>(services::get_active_tool_manager());
    if (tools == nullptr)
        return nullptr;
    return dynamic_cast<vm_qvl_corner_tool*>(
        tools->tool(kind == vm_qvl_corner_tool::Kind::fillet ? tool_fillet : tool_chamfer));
}

bool vm_qvl_corner_tool::OnMouseMove(ToolPoint point)
{
    VERTEX_REFERENCE corner;
    if (find_corner(point, corner) && accept(corner)) {
        // Set only for an accepted corner, so after the cursor has moved away it still names the
        // last corner that could be cut, ready for Commit. preview_ cannot be null here, as accept
        // fails without one.
        corner_ = corner;
        (void)preview_->set_ShowDisplayObjects(true);
        preview_->update_display();
        hover_valid_ = true;
        redraw();
        return false;
    }
    hover_valid_ = false;
    if (preview_ != nullptr)
        (void)preview_->set_ShowDisplayObjects(false);
    // The move is reported as not handled whether or not a corner was found.
    return false;
}

// True means the click is used up, not that a corner was cut: when apply refuses, its message has
// already answered the user.
bool vm_qvl_corner_tool::click_corner(const VERTEX_REFERENCE& corner)
{
    // A corner already cut is refused by apply with its message; any other
    // refusal leaves the click to the manager.
    if (!accept(corner)) {
        VERTEX* vertex = nullptr;
        (void)corner.find_vertex(vertex);
        flat_object* flat = vertex != nullptr ? find_flat_object(vertex) : nullptr;
        // Tells a corner already cut from the other refusals: only the former goes on to apply for
        // its message.
        if (flat == nullptr || !part_has_corner(flat->get_Part(), corner))
            return false;
    }
    corner_ = corner;
    if (!apply(corner))
        return true;
    hover_valid_ = true;
    redraw();
    return true;
}

bool vm_qvl_corner_tool::OnClick(ToolPoint point)
{
    // Cleared first, so the prompt stays away unless click_corner cuts the corner and sets it
    // again.
    hover_valid_ = false;
    VERTEX_REFERENCE corner;
    return find_corner(point, corner) && click_corner(corner);
}

bool vm_qvl_corner_tool::GetPrompt(ToolPoint, std::string& text)
{
    // Only the fillet kind has a prompt, and only while an accepted corner is under the cursor or
    // has just been cut.
    if (kind_ != Kind::fillet || !hover_valid_)
        return false;
    text = "Click to Fillet this edge";
    return true;
}

bool vm_qvl_corner_tool::AddContextMenuItems(ToolPoint point, std::vector<ContextMenuItem>& menu)
{
    bool appended = false;
    VERTEX_REFERENCE corner;
    if (find_corner(point, corner)) {
        // The corner is stored without asking accept, so the item can appear for a corner that
        // cannot be cut; click_corner tests it when the command arrives.
        corner_ = corner;
        if (kind_ == Kind::fillet)
            menu.emplace_back("Fillet This Edge", command_fillet_this_edge);
        else
            menu.emplace_back("Chamfer this edge", command_chamfer_this_edge);
        appended = true;
    }
    // Flipping is offered even with no edge under the cursor, as it acts on the corner last loaded
    // into the preview.
    if (kind_ == Kind::chamfer && manager_ != nullptr && manager_->IsToolActive(tool_chamfer) &&
        last_chamfer_corner_ != nullptr) {
        menu.emplace_back("Flip chamfer", command_flip_chamfer);
        appended = true;
    }
    return appended;
}

void vm_qvl_corner_tool::flip_chamfer()
{
    // The new side also holds for later corners, since accept and apply pass flip_ on to the
    // corners they add.
    flip_ = !flip_;
    if (last_chamfer_corner_ != nullptr) {
        // Has to be set directly: accept leaves a corner the preview already holds as it is, and
        // its old side would remain. The accept call after it matters when corner_ has changed
        // since, for instance through the context menu.
        last_chamfer_corner_->set_Flip(flip_);
        (void)accept(corner_);
        if (preview_ != nullptr)
            preview_->update_display();
    }
    redraw();
}

bool vm_qvl_corner_tool::OnCommand(int id)
{
    const int this_edge = kind_ == Kind::fillet ? command_fillet_this_edge : command_chamfer_this_edge;
    // click_corner gets a copy because it assigns to corner_ itself. The command counts as handled
    // even if the corner is refused or none is set.
    if (id == this_edge) {
        // The menu's corner, as found when the menu was built.
        if (corner_.is_set())
            (void)click_corner(VERTEX_REFERENCE(corner_));
        return true;
    }
    // A fillet tool leaves this command unhandled and returns false.
    if (kind_ == Kind::chamfer && id == command_flip_chamfer) {
        flip_chamfer();
        return true;
    }
    return false;
}
