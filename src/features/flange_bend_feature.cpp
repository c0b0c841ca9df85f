#include "features/flange_bend_feature.h"

#include "features/owned_object.h"
#include "features/plate_picture.h"
#include "features/relief_feature.h"
#include "model/history/event_recorders.h"
#include "model/neighbours/dialogs_neighbour.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/neighbours/sketches_neighbour.h"
#include "model/objects/bend_line.h"
#include "model/objects/bend_object.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/walls_over_bends_edit.h"
#include "model/operations/create_operations.h"
#include "model/operations/edge_vertex_changes.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/string_table.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

using namespace features_detail;

auto flange_bend_feature::own_links()
{
    return link_table<flange_bend_feature>(model_link(&flange_bend_feature::object_, "get_BendObject"),
                                           model_link(&flange_bend_feature::relief_at_start_, "relief at start"),
                                           model_link(&flange_bend_feature::relief_at_end_, "relief at end"));
}

auto flange_bend_feature::own_fields()
{
    return model_record<flange_bend_feature>(
        record_link(&flange_bend_feature::object_), record_int(&flange_bend_feature::mode_, "Dimension Mode"),
        record_hook(nullptr, &flange_bend_feature::restore_Mode),
        record_real(&flange_bend_feature::distance1_, "Distance 1"),
        record_real(&flange_bend_feature::distance2_, "Distance 2"), record_real(&flange_bend_feature::width_, "Width"),
        record_real(&flange_bend_feature::relief1_, "Relief 1"),
        record_real(&flange_bend_feature::relief2_, "Relief 2"),
        record_link(&flange_bend_feature::relief_at_start_).since(133),
        record_link(&flange_bend_feature::relief_at_end_).since(133));
}

KERNEL_ENTITY_DEF_RECORD(flange_bend_feature, "flange_bend_feature")

namespace {

constexpr int flange_bend_panel = 5;
constexpr int flange_param_inner_radius = 4;
constexpr int flange_param_angle = 5;
constexpr int flange_param_mode = 53;
constexpr int flange_param_flip = 54;
constexpr int flange_param_use_part_data = 55;
constexpr double flange_radians_per_degree = 0.017453292519943295;
constexpr double flange_position_eps = 1e-9;

}  // namespace

flange_bend_feature::flange_bend_feature(smpart* part, std::string name) : feature(part, std::move(name))
{
    set_StateBit0(true);
}

void flange_bend_feature::restore_Mode(int /*version*/) { mode_ = flange_placement::checked_mode(mode_); }

void flange_bend_feature::copy_fields(const flange_bend_feature& from)
{
    start_inset_ = from.start_inset_;
    end_inset_ = from.end_inset_;
    edge_ = from.edge_;
    corners_ = from.corners_;
    dimension_rows_ = from.dimension_rows_;
}

void flange_bend_feature::set_DimensionMode(int mode) { set_field(mode_, flange_placement::checked_mode(mode)); }

flange_placement::Dimensions flange_bend_feature::get_Dimensions() const
{
    return {mode_, distance1_, distance2_, width_, relief1_, relief2_};
}

void flange_bend_feature::set_Dimensions(const flange_placement::Dimensions& dims)
{
    set_DimensionMode(dims.mode);
    flange_placement::Dimensions taken = get_Dimensions();
    const auto take = [](double& kept, double value) {
        if (!std::isnan(value))
            kept = value;
    };
    take(taken.distance1, dims.distance1);
    take(taken.distance2, dims.distance2);
    take(taken.width, dims.width);
    take(taken.relief1, dims.relief1);
    take(taken.relief2, dims.relief2);
    store_Dimensions(taken);
}

void flange_bend_feature::store_Dimensions(const flange_placement::Dimensions& dims)
{
    if (dims.distance1 != distance1_)
        set_field(distance1_, dims.distance1);
    if (dims.distance2 != distance2_)
        set_field(distance2_, dims.distance2);
    if (dims.width != width_)
        set_field(width_, dims.width);
    if (dims.relief1 != relief1_)
        set_field(relief1_, dims.relief1);
    if (dims.relief2 != relief2_)
        set_field(relief2_, dims.relief2);
}

double flange_bend_feature::bend_Allowance() const
{
    if (object_ == nullptr)
        return 0.0;
    return object_->get_BendAllowance().value_or(0.0);
}

outcome flange_bend_feature::create_on_edge(flat_object* carrying_flat, ENTITY* sketch_plane, double inner_radius,
                                            double angle_degrees, bool flip, const VERTEX_REFERENCE& start,
                                            const VERTEX_REFERENCE& end, std::array<VERTEX_REFERENCE, 4>& far_corners,
                                            bool whole_part)
{
    std::array<VERTEX_REFERENCE, 4> found;
    const outcome made = api_run([&] {
        if (object_ != nullptr)
            sys_error(KERN_BAD_ARGUMENT, "the flange bend has its bend zone already");
        SPAposition s, e;
        start.get_Position(s);
        end.get_Position(e);
        VERTEX_REFERENCE start_ref, end_ref;
        VERTEX* vertex = nullptr;
        if (carrying_flat == nullptr || !find_vertex_reference_at(carrying_flat, s, start_ref, vertex) ||
            !find_vertex_reference_at(carrying_flat, e, end_ref, vertex))
            sys_error(KERN_BAD_ARGUMENT, "the edge's ends are not on the flat");

        bend_object* zone = nullptr;
        raise_failed_step(api_qvl_create_bend_object(this, 1, angle_degrees, inner_radius, sketch_plane, &zone));
        set_field(object_, zone);
        zone->set_OriginReference(start_ref);
        zone->set_AxisDirectionReference(end_ref);
        // The outline is drawn in the frame the references give now.
        zone->update_ReferenceTransf();
        zone->set_UsePartData(false);
        zone->set_InnerRadius(std::max(inner_radius, 0.001));

        edge_ = flange_placement::edge_frame(s, e);
        flange_placement::Dimensions dims = get_Dimensions();
        corners_ = flange_placement::outline(edge_, bend_Allowance(), dims, false);
        store_Dimensions(dims);
        std::vector<EDGE*> edges;
        for (int i = 0; i < 4; ++i) {
            EDGE* made_edge = nullptr;
            raise_failed_step(api_curve_line(corners_[i], corners_[(i + 1) % 4], made_edge));
            edges.push_back(made_edge);
        }
        raise_failed_step(zone->build_Body1D(edges));
        zone->set_BendAxis(s, normalise(edge_.along), SPAunit_vector(0.0, 0.0, 1.0));
        if (flip)
            zone->reverse_direction();

        bend_line* line = nullptr;
        raise_failed_step(api_qvl_create_bend_line(zone, &line));
        // No creation event of its own: the line leaves and comes back with
        // its bend zone when the feature's creation is undone and redone,
        // and a second event would free it twice when the redo list goes.
        line->set_EndPositions(corners_[0] + (corners_[1] - corners_[0]) / 2.0,
                               corners_[2] + (corners_[3] - corners_[2]) / 2.0);
        line->set_Direction(!flip);
        line->set_Angle(angle_degrees * flange_radians_per_degree);
        line->set_InnerRadius(inner_radius);
        // The bend line is drawn on the sketch plane as a construction line,
        // which leaves with an undo of the creation and comes back with its
        // redo; without the sketches there is none.
        if (sketch_plane != nullptr)
            if (ENTITY* shown = sketches_neighbour().add_construction_bend_line(sketch_plane, line))
                record_create_entity_event(shown);

        const RegenerationResult regenerated =
            whole_part ? regenerate_part(get_SMPart()) : regenerate_new_feature(get_SMPart(), this);
        if (regenerated.status.is_part_failed())
            sys_error(KERN_BAD_ARGUMENT, "the part could not be regenerated with the flange bend");

        const SPAposition at[4] = {corners_[0], corners_[3], corners_[1], corners_[2]};
        for (int i = 0; i < 4; ++i)
            find_vertex_reference_at(zone, at[i], found[i], vertex);
        if (!found[2].is_set() || !found[3].is_set())
            sys_error(KERN_BAD_ARGUMENT, "the far corners of the flange bend were not found");
    });
    if (made.ok())
        far_corners = found;
    return made;
}

void flange_bend_feature::compute_Insets()
{
    start_inset_ = end_inset_ = 0.0;
    if (object_ == nullptr)
        return;
    SPAposition s, e;
    const VERTEX_REFERENCE origin = object_->get_OriginReference();
    if (origin.get_Position(s) == VERTEX_REFERENCE::not_found ||
        object_->get_AxisDirectionReference().get_Position(e) == VERTEX_REFERENCE::not_found)
        return;
    // The relief at this bend's start meets it with the relief's end, and
    // the one at its end with the relief's start. Each pulls the bend in by
    // as much of the plate edge under it as its cut takes from the corner
    // on, at whatever angle the edges meet there; a corner the relief
    // leaves whole (its slot moved off it) pulls nothing in.
    if (relief_at_start_ != nullptr)
        start_inset_ = relief_at_start_->get_CornerTake(false, e - s);
    if (relief_at_end_ != nullptr)
        end_inset_ = relief_at_end_->get_CornerTake(true, s - e);
    // The bend never stands beyond the plate that is there: the run of its
    // edge with plate beside it, read from the plate with every relief on
    // it cut (one before this bend already in the plate's face, one after
    // it worked out afresh), trims it further wherever a cut or the plate's
    // own outline ends that run sooner, whichever relief made the cut and
    // whichever flange came first. The corners name the outline of the
    // relief that cut them, which knows its plate; a bend on anything but
    // a plate that makes a solid keeps its edge.
    const flat_object* plate = origin.get_FlatObject();
    if (plate != nullptr && !plate->get_Operation() && is_relief_feature(plate->get_OwningFeature()))
        plate = static_cast<const relief_feature*>(plate->get_OwningFeature())->find_Plate();
    if (plate == nullptr || !plate->get_Operation())
        return;
    const region_pieces::Region picture = plate_picture::of(plate, this, s, e);
    const std::optional<region_pieces::Run> run = plate_picture::under_line(picture, s, e);
    if (!run)
        return;
    // Further by more than a millionth of the plate's size: a cut whose
    // side runs along the corner's take agrees with it.
    // A run the corners' takes leave nothing of is no bend's: the edit that
    // leaves it so is refused for the bends the corners' takes empty first.
    const double least = 1e-6 * region_pieces::size_of(picture);
    const double length = (e - s).len();
    const double from = std::max(start_inset_, run->from), to = std::min(length - end_inset_, run->to);
    if (to - from <= least)
        return;
    if (run->from > start_inset_ + least)
        start_inset_ = run->from;
    if (length - run->to > end_inset_ + least)
        end_inset_ = length - run->to;
}

void flange_bend_feature::refresh_Edge()
{
    if (object_ == nullptr)
        return;
    const VERTEX_REFERENCE origin = object_->get_OriginReference();
    const VERTEX_REFERENCE axis = object_->get_AxisDirectionReference();
    if (!origin.is_valid() || !axis.is_valid())
        return;
    SPAposition s, e;
    origin.get_Position(s);
    axis.get_Position(e);
    const flange_placement::EdgeFrame raw = flange_placement::edge_frame(s, e);
    edge_ = flange_placement::edge_frame(s + start_inset_ * raw.along, e - end_inset_ * raw.along);
}

void flange_bend_feature::update_from_references()
{
    refresh_Edge();
    flange_placement::Dimensions dims = get_Dimensions();
    corners_ = flange_placement::outline(edge_, bend_Allowance(), dims, true);
    store_Dimensions(dims);
}

regen_status flange_bend_feature::regenerate_placement()
{
    if (object_ == nullptr)
        return {regen_status::MISSING_INPUT, this};
    // A relief right before this bend gives the bend its edge: the ends of
    // the relief's bottom.
    if (auto* before = static_cast<feature*>(get_PreviousFeature()); is_relief_feature(before)) {
        VERTEX_REFERENCE a, b;
        if (static_cast<relief_feature*>(before)->get_BendLineReferences(a, b)) {
            object_->set_OriginReference(a);
            object_->set_AxisDirectionReference(b);
        }
    }
    compute_Insets();
    update_from_references();

    // The bend zone's own placement, which comes next, carries its outline,
    // bend line and axis from the frame they were drawn in into the frame
    // its references give now. The corners are written where that move will
    // take them to their place: written at their place, a moved edge would
    // move the zone twice (and its solid would no longer meet the flats).
    (void)object_->update_ReferenceTransf();
    const feature* follows = object_->get_OwningFeature();
    const SPAtransf back_to_drawn =
        follows != nullptr && follows->get_StateBit0() != 0
            ? (object_->get_StoredReferenceTransf().inverse() * object_->get_ReferenceTransf()).inverse()
            : SPAtransf();
    ENTITY_LIST vertices;
    if (object_->get_Body1D() == nullptr || !api_get_vertices(object_->get_Body1D(), vertices).ok() ||
        vertices.count() != 4)
        return {regen_status::GEOMETRY_FAILED, this};
    // A corner left where it was would keep the old bend zone under new
    // dimensions: that is a failed placement, not a finished one.
    for (int i = 0; i < 4; ++i) {
        auto* v = static_cast<VERTEX*>(vertices[i]);
        const SPAposition drawn = corners_[i] * back_to_drawn;
        if ((v->position() - drawn).len() > flange_position_eps && !api_qvl_move_vertex(v, drawn))
            return {regen_status::GEOMETRY_FAILED, this};
    }
    if (bend_line* line = object_->get_FirstBendLine())
        line->set_EndPositions((corners_[0] + (corners_[1] - corners_[0]) / 2.0) * back_to_drawn,
                               (corners_[2] + (corners_[3] - corners_[2]) / 2.0) * back_to_drawn);
    return {regen_status::DONE, this};
}

regen_status flange_bend_feature::regenerate_flat() { return object_stage(this, object_); }
regen_status flange_bend_feature::regenerate_solid() { return object_stage(this, object_); }
regen_status flange_bend_feature::regenerate_alignment() { return object_alignment_stage(this, object_); }
regen_status flange_bend_feature::regenerate_begin() { return object_stage(this, object_); }

regen_status flange_bend_feature::regenerate_end()
{
    if (object_ == nullptr)
        return {regen_status::DONE, this};
    const regen_status ended = object_->regenerate_end();
    if (ended.is_error())
        return ended;
    if (ended.is_repeat())
        return {regen_status::REPEAT, this};
    keep_BendLineOnZone();
    // The solids stand where they belong now: shown dimensions follow.
    update_display();
    return {regen_status::DONE, this};
}

void flange_bend_feature::keep_BendLineOnZone()
{
    // The placement wrote the line where the zone's move would carry it;
    // the move carries the line's edge, not the ends it keeps (which the
    // bend line shown on the sketch plane takes, and the file saves). Once
    // the zone has moved, the ends are set where the edge stands, so that
    // they do not depend on the frame the zone last moved from.
    bend_line* line = object_->get_FirstBendLine();
    if (line == nullptr)
        return;
    const SPAposition first = corners_[0] + (corners_[1] - corners_[0]) / 2.0;
    const SPAposition second = corners_[2] + (corners_[3] - corners_[2]) / 2.0;
    SPAposition kept_first, kept_second;
    line->get_EndPositions(kept_first, kept_second);
    if ((kept_first - first).len() <= flange_position_eps && (kept_second - second).len() <= flange_position_eps)
        return;
    line->set_EndPositions(first, second);
    // The line's construction line on the plate's plane took the ends
    // earlier in this pass (its plane comes first): it takes them again.
    if (ENTITY* shown = line->get_ConstructionBendLine(); is_entity_qvl(shown))
        (void)static_cast<entity_qvl*>(shown)->regenerate_placement();
}

bool flange_bend_feature::set_ShowDisplayObjects(bool on)
{
    if (object_ != nullptr) {
        ENTITY_LIST bodies;
        if (object_->get_Body2D() != nullptr)
            bodies.add(object_->get_Body2D());
        if (object_->get_Body3D() != nullptr)
            bodies.add(object_->get_Body3D());
        if (bodies.count() > 0)
            shell_neighbour().highlight_entities(bodies, on);
    }
    if (get_Invalid() != 0 || get_Suppressed() != 0)
        return false;
    dimension_rows_.set_shown(on);
    const bool stored = feature::set_ShowDisplayObjects(on);
    if (on)
        update_display();
    else
        (void)dimension_rows_.publish(this);
    return stored;
}

void flange_bend_feature::update_display()
{
    if (!dimension_rows_.shown())
        return;
    dimension_rows_.unplace_all();
    // The 3D row in model space: through the transform of the solid of the
    // flat that carries the edge.
    SPAtransf to_model;
    if (object_ != nullptr)
        if (const flat_object* carrying = object_->get_OriginReference().get_FlatObject())
            if (carrying->get_Body3D() != nullptr)
                to_model = get_owner_body_transf(carrying->get_Body3D());
    const double offset = feature_dimension_offset();
    // The lines stand off the edge on the bend's side (across), in the
    // sheet's plane.
    const auto place = [&](ParameterId id, const SPAposition& from, const SPAposition& to, bool reversed) {
        const SPAvector across = reversed ? -edge_.across : edge_.across;
        const SPAvector normal(0.0, 0.0, 1.0);
        dimension_rows_.place(FeatureDimensionRows::flat_pattern_view, id, from, to, across, normal, offset);
        dimension_rows_.place(FeatureDimensionRows::model_view, id, from * to_model, to * to_model, across * to_model,
                              normal * to_model, offset);
    };
    const int mode = mode_;
    if (mode != flange_placement::two_distances)
        place(flange_placement::width_id, corners_[0], corners_[3], mode == flange_placement::width_and_distance);
    if (mode == flange_placement::distance_and_width || mode == flange_placement::two_distances)
        place(flange_placement::distance1_id, edge_.start, corners_[0], false);
    if (mode == flange_placement::width_and_distance || mode == flange_placement::two_distances)
        place(flange_placement::distance2_id, edge_.end, corners_[3], false);
    (void)dimension_rows_.publish(this);
}

bool flange_bend_feature::set_Invalid(bool on)
{
    set_object_invalid(object_, on);
    return feature::set_Invalid(on);
}

bool flange_bend_feature::set_Suppressed(bool on)
{
    if (on) {
        dimension_rows_.set_shown(false);
        (void)dimension_rows_.publish(this);
    }
    set_object_suppressed(object_, on);
    return feature::set_Suppressed(on);
}

// The Bend panel holds the feature it edits: a feature that leaves the
// part (erase, undo of its creation) must not stay in it.
void flange_bend_feature::erase()
{
    panels_neighbour().set_panel_feature(flange_bend_panel, nullptr);
    erase_object(object_);
    feature::erase();
}

void flange_bend_feature::detach()
{
    panels_neighbour().set_panel_feature(flange_bend_panel, nullptr);
    detach_object(object_);
    feature::detach();
}

void flange_bend_feature::attach(ENTITY* follow, int flag)
{
    panels_neighbour().set_panel_feature(flange_bend_panel, this);
    attach_object(object_, follow, flag);
    feature::attach(follow, flag);
}

bool flange_bend_feature::edit(int flag)
{
    if (!feature::edit(flag))
        return false;
    (void)panels_neighbour().show_feature_panel(flange_bend_panel, this);
    return true;
}

bool flange_bend_feature::on_display_object_select(IVMInputPosition*, IVMDisplayObject*)
{
    (void)edit(1);
    return false;
}

// The widgets edit the bend's own distances and width, which no earlier
// feature reads: what the change reaches is rebuilt (the whole part when
// that is needed, as regenerate_part decides), not every plate. A drag
// puts its value back when the edit does not stand.
bool flange_bend_feature::on_widget_drag(IVMInputPosition*, IVMDisplayObject*)
{
    return answer_regeneration(get_SMPart(), regenerate_part(get_SMPart(), this));
}

std::vector<FeatureMenuItem> flange_bend_feature::get_MenuItems() const
{
    std::vector<FeatureMenuItem> items{{cmd_edit_dimension, services::load_string(cmd_edit_dimension), false, {}}};
    const std::vector<FeatureMenuItem> modes =
        dimension_mode_menu(mode_, {cmd_distance_and_width, cmd_width, cmd_width_and_distance, cmd_two_distances});
    items.insert(items.end(), modes.begin(), modes.end());
    return items;
}

bool flange_bend_feature::get_DimensionText(ParameterId parameter, std::string& text)
{
    switch (parameter) {
    case flange_placement::distance1_id:
        text = services::load_string(41592);
        break;
    case flange_placement::distance2_id:
        text = services::load_string(41593);
        break;
    case flange_placement::width_id:
        text = services::load_string(41594);
        break;
    case flange_placement::relief1_id:
        text = services::load_string(41595);
        break;
    case flange_placement::relief2_id:
        text = services::load_string(41596);
        break;
    default:
        text.clear();
    }
    return !text.empty();
}

bool flange_bend_feature::change_Mode(int mode)
{
    const int old = mode_;
    if (old == mode)
        return true;
    // The new mode moves the dimensions it derives (a width in the middle
    // sets both distances). Those moves are recorded before the mode, so
    // that an undo puts the old mode back first and then the old values,
    // which that mode takes as they were: the bend returns to where it was.
    const event_qvl* newest = newest_undo_event(get_SMPart());
    const flange_placement::Dimensions before = get_Dimensions();
    set_DimensionMode(mode);
    flange_placement::Dimensions after = get_Dimensions();
    if (object_ != nullptr) {
        (void)flange_placement::outline(edge_, bend_Allowance(), after, true);
        store_Dimensions(after);
    }
    record_delta_state_event();
    const std::pair<int, double flange_placement::Dimensions::*> derived[] = {
        {flange_placement::distance1_id, &flange_placement::Dimensions::distance1},
        {flange_placement::distance2_id, &flange_placement::Dimensions::distance2},
        {flange_placement::width_id, &flange_placement::Dimensions::width},
        {flange_placement::relief1_id, &flange_placement::Dimensions::relief1},
        {flange_placement::relief2_id, &flange_placement::Dimensions::relief2}};
    for (const auto& [id, value] : derived)
        if (before.*value != after.*value)
            record_change_double_event(this, id, before.*value, after.*value);
    record_change_integer_event(this, flange_param_mode, old, mode_);
    answer_edit_regeneration(get_SMPart(), regenerate_part(get_SMPart()), newest);
    return true;
}

bool flange_bend_feature::edit_Angle()
{
    if (object_ == nullptr)
        return false;
    const double old = object_->get_Angle();
    double value = old;
    if (!dialogs_neighbour().ask_value("Edit Angle", value) || std::isnan(value) || value == old)
        return true;
    value = std::clamp(value, 0.001, 359.999);
    // Recorded before the part is rebuilt, as every edit is: the walls the
    // new angle moves (a relief set deeper or shallower shortens or
    // lengthens the bends beside it) are fitted into the same step.
    const event_qvl* before = newest_undo_event(get_SMPart());
    record_delta_state_event();
    object_->set_Angle(value);
    record_change_double_event(this, flange_param_angle, old, value);
    // An angle the part cannot be rebuilt with (a sketch drawn on the bend
    // that could not follow it) goes back as an undo takes it, and the user
    // is told why.
    answer_edit_regeneration(get_SMPart(), regenerate_part(get_SMPart()), before);
    return true;
}

bool flange_bend_feature::append_context_menu(IVMDisplayObject* object, context_menu* menu, int flag)
{
    if (menu == nullptr)
        return false;
    append_menu_items(get_MenuItems(), *menu);
    if (object_ != nullptr)
        (void)object_->append_context_menu(object, menu, flag);
    return feature::append_context_menu(object, menu, flag);
}

bool flange_bend_feature::on_context_menu_command(IVMDisplayObject* object, int command)
{
    switch (command) {
    case cmd_flip_radius: {
        if (object_ == nullptr)
            return false;
        const event_qvl* newest = newest_undo_event(get_SMPart());
        object_->reverse_direction();
        record_delta_state_event();
        record_toggle_event(this, flange_param_flip);
        answer_edit_regeneration(get_SMPart(), regenerate_part(get_SMPart()), newest);
        return true;
    }
    case cmd_edit_dimension:
        return edit_Angle();
    case cmd_distance_and_width:
        return change_Mode(flange_placement::distance_and_width);
    case cmd_width:
        return change_Mode(flange_placement::width_only);
    case cmd_width_and_distance:
        return change_Mode(flange_placement::width_and_distance);
    case cmd_two_distances:
        return change_Mode(flange_placement::two_distances);
    case cmd_show_all:
        dimension_rows_.show_all();
        (void)dimension_rows_.publish(this);
        return true;
    default:
        if (object_ != nullptr && object_->on_context_menu_command(object, command))
            return true;
        return feature::on_context_menu_command(object, command);
    }
}

qvl_cursor flange_bend_feature::get_Cursor() { return qvl_cursor::flange_bend; }

bool flange_bend_feature::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    // NaN is refused; the value stays.
    if (std::isnan(value)) {
        taken = get_DoubleParameter(id);
        return true;
    }
    switch (id) {
    case flange_param_inner_radius:
        if (object_ != nullptr)
            object_->set_InnerRadius(std::max(value, 0.001));
        break;
    case flange_param_angle:
        if (object_ != nullptr)
            object_->set_Angle(std::clamp(value, 0.001, 359.999));
        break;
    case flange_placement::distance1_id:
    case flange_placement::distance2_id:
    case flange_placement::width_id:
    case flange_placement::relief1_id:
    case flange_placement::relief2_id: {
        flange_placement::Dimensions dims = get_Dimensions();
        flange_placement::set_dimension(dims, id, value, edge_.length);
        store_Dimensions(dims);
        break;
    }
    default:
        return feature::set_DoubleParameter(id, value, taken, flag);
    }
    taken = get_DoubleParameter(id);
    return true;
}

bool flange_bend_feature::set_IntegerParameter(ParameterId id, int value, int& taken, int flag)
{
    if (id != flange_param_mode)
        return feature::set_IntegerParameter(id, value, taken, flag);
    set_DimensionMode(value);
    taken = mode_;
    return true;
}

bool flange_bend_feature::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    switch (id) {
    case flange_param_flip:
        if (object_ != nullptr)
            object_->reverse_direction();
        taken = value;
        return true;
    case flange_param_use_part_data:
        if (object_ != nullptr)
            object_->set_UsePartData(value);
        taken = value;
        return true;
    case PARAMETER_SUPPRESSED:
        set_Suppressed(value);
        taken = value;
        return true;
    default:
        return feature::set_BooleanParameter(id, value, taken, flag);
    }
}

double flange_bend_feature::get_DoubleParameter(ParameterId id) const
{
    switch (id) {
    case flange_param_inner_radius:
        return object_ != nullptr ? object_->get_InnerRadius() : 0.0;
    case flange_param_angle:
        return object_ != nullptr ? object_->get_Angle() : 0.0;
    case flange_placement::distance1_id:
        return distance1_;
    case flange_placement::distance2_id:
        return distance2_;
    case flange_placement::width_id:
        return width_;
    case flange_placement::relief1_id:
        return relief1_;
    case flange_placement::relief2_id:
        return relief2_;
    default:
        return feature::get_DoubleParameter(id);
    }
}

SPAposition flange_bend_feature::get_PositionParameter(ParameterId id) const
{
    switch (id) {
    case flange_placement::distance1_id:
        return corners_[0];
    case flange_placement::distance2_id:
        return corners_[3];
    case flange_placement::relief1_id:
        return corners_[1];
    case flange_placement::relief2_id:
        return corners_[2];
    default:
        return feature::get_PositionParameter(id);
    }
}

void flange_bend_feature::collect_if_depends(ENTITY_LIST& list)
{
    if (object_ != nullptr)
        object_->collect_if_depends(list);
    feature::collect_if_depends(list);
}

bool flange_bend_feature::depends_on(const ENTITY_LIST& list) const
{
    return object_depends_on(object_, list) || feature::depends_on(list);
}

bool flange_bend_feature::references(const ENTITY_LIST& list, int flag) const
{
    return object_references(object_, list, flag) || feature::references(list, flag);
}

void flange_bend_feature::get_Objects(ENTITY_LIST& list)
{
    if (object_ != nullptr)
        list.add(object_);
}

ENTITY* flange_bend_feature::get_SketchPlane() { return object_ != nullptr ? object_->get_SketchPlane() : nullptr; }

bool is_flange_bend_feature(const ENTITY* e) { return is_type<flange_bend_feature>(e); }
