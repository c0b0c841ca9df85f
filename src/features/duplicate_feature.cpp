#include "features/duplicate_feature.h"

#include "features/duplicate_dialog_seam.h"
#include "features/instance_copies.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/kernel/topology/edge.h"

#include <utility>

KERNEL_ENTITY_DEF_RECORD(duplicate_feature, "duplicate_feature")

bool is_duplicate_feature(const ENTITY* e) { return is_type<duplicate_feature>(e); }

namespace {

VERTEX* as_vertex(ENTITY* e) { return is_VERTEX(e) ? static_cast<VERTEX*>(e) : nullptr; }

// The copy's axes: x along the edge (y when the first object aligns its y
// axis), the other across it in the plane of normal n.
void edge_axes(const SPAposition& p1, const SPAposition& p2, const SPAvector& n, int axis_to_align, SPAvector& x,
               SPAvector& y)
{
    const SPAvector along = instance_copies::unit_or(p2 - p1, SPAvector(1, 0, 0));
    if (axis_to_align == 0) {
        x = along;
        y = instance_copies::unit_or(n * x, SPAvector(0, 1, 0));
    } else {
        y = along;
        x = instance_copies::unit_or(y * n, SPAvector(1, 0, 0));
    }
}

SPAtransf frame(const SPAposition& origin, const SPAvector& x, const SPAvector& y)
{
    return coordinate_transf(origin, normalise(x), normalise(y));
}

// Where the copy goes. leave carries the sources into the frame the copy is
// placed from; the result is leave · mirror · place. When the edge lies on
// the first source itself the copy is placed from the edge's own frame: half
// a turn about the edge's midpoint, or with Mirror a reflection across it.
SPAtransf placement(SPAposition p1, SPAposition p2, const SPAvector& normal, int axis_to_align, bool mirror,
                    bool on_source, SPAtransf leave, const SPAtransf& extra_mirror = SPAtransf())
{
    if (mirror)
        std::swap(p1, p2);
    SPAvector x;
    SPAvector y;
    edge_axes(p1, p2, normal, axis_to_align, x, y);
    SPAtransf place = frame(p1, x, y);
    SPAtransf flip;
    if (mirror)
        flip = reflect_transf(axis_to_align == 0 ? SPAvector(0, 1, 0) : SPAvector(1, 0, 0));
    if (on_source) {
        leave = place.inverse();
        place = frame(mirror ? p1 : p2, -x, -y);
        if (mirror)
            flip = reflect_transf(axis_to_align == 0 ? SPAvector(1, 0, 0) : SPAvector(0, 1, 0));
    }
    return leave * (flip * extra_mirror) * place;
}

}  // namespace

duplicate_feature::duplicate_feature(smpart* part, std::string name, const ENTITY_LIST& sources,
                                     const VERTEX_REFERENCE& origin, const VERTEX_REFERENCE& direction, bool mirror,
                                     bool swap)
    : reference_feature(part, std::move(name), sources), origin_vertex_(origin.get_Vertex()),
      origin_generation_(origin.get_GenerationCount()), origin_side_(origin.get_Side()),
      direction_vertex_(direction.get_Vertex()), direction_generation_(direction.get_GenerationCount()),
      direction_side_(direction.get_Side()), mirror_(mirror), swap_(swap)
{}

VERTEX_REFERENCE duplicate_feature::get_OriginReference() const
{
    return {as_vertex(origin_vertex_), origin_generation_, origin_side_};
}

VERTEX_REFERENCE duplicate_feature::get_DirectionReference() const
{
    return {as_vertex(direction_vertex_), direction_generation_, direction_side_};
}

flat_object* duplicate_feature::first_source_object() const
{
    return instance_copies::first_flat_object(get_SourceObjects());
}

bool duplicate_feature::is_origin_on_source() const
{
    flat_object* first = first_source_object();
    return first != nullptr && get_OriginReference().get_FlatObject() == first;
}

bool duplicate_feature::get_FlatTransf(SPAtransf& moved) const
{
    flat_object* first = first_source_object();
    SPAposition p1;
    SPAposition p2;
    if (first == nullptr || get_OriginReference().get_Position(p1) == VERTEX_REFERENCE::not_found ||
        get_DirectionReference().get_Position(p2) == VERTEX_REFERENCE::not_found)
        return false;
    moved = placement(p1, p2, SPAvector(0, 0, 1), first->get_AxisToAlign(), mirror_, is_origin_on_source(),
                      first->get_InverseReferenceTransf());
    return true;
}

bool duplicate_feature::get_ModelTransf(SPAtransf& moved) const
{
    flat_object* first = first_source_object();
    flat_object* origin_flat = get_OriginReference().get_FlatObject();
    SPAposition p1;
    SPAposition p2;
    if (first == nullptr || origin_flat == nullptr || !get_OriginReference().get_ModelPosition(p1) ||
        !get_DirectionReference().get_ModelPosition(p2))
        return false;
    const SPAtransf to_model = origin_flat->get_ReferenceToModelTransf();
    const SPAvector normal = instance_copies::unit_or(SPAvector(0, 0, 1) * to_model, SPAvector(0, 0, 1));
    // Swap turns the copy over onto the other side of the sheet. A flat's
    // solid lies a thickness below its own plane (z from -t to 0), so the
    // reflection in that plane is followed by the thickness offset: the
    // copy turns about the sheet's middle and stays within the sheet.
    SPAtransf turn_over;
    if (swap_)
        turn_over = reflect_transf(SPAvector(0, 0, 1)) * translate_transf(SPAvector(0, 0, -first->get_Thickness()));
    moved = placement(p1, p2, normal, first->get_AxisToAlign(), mirror_, is_origin_on_source(),
                      first->get_InverseModelTransf(), turn_over);
    return true;
}

regen_status duplicate_feature::regenerate_flat()
{
    reference_feature::regenerate_flat();
    SPAtransf moved;
    if (!get_FlatTransf(moved))
        return {regen_status::MISSING_INPUT, this};
    return instance_copies::copy_flat(*this, {moved}, instance_copies::Holes::left_out);
}

regen_status duplicate_feature::regenerate_alignment()
{
    flat_object* first = first_source_object();
    if (first == nullptr)
        return {regen_status::MISSING_INPUT, this};
    // The copies follow the source where the alignment put it.
    (void)first->regenerate_end();
    SPAtransf moved;
    if (!get_ModelTransf(moved))
        return {regen_status::MISSING_INPUT, this};
    return instance_copies::copy_solid(*this, {moved});
}

bool duplicate_feature::edit(int flag)
{
    if (!feature::edit(flag))
        return true;
    // Undo and redo show the feature they changed; a modal dialog in the
    // middle of their walk could only record into the group they walk.
    if (history_manager::is_replaying())
        return true;
    const bool mirror_before = mirror_;
    const bool swap_before = swap_;
    const DuplicateDialog::Answer answer = duplicate_dialog().run(*this);
    if (answer == DuplicateDialog::Answer::not_available)
        return false;
    if (answer == DuplicateDialog::Answer::close) {
        if (flag != 0 && (mirror_ != mirror_before || swap_ != swap_before)) {
            record_delta_state_event();
            if (mirror_ != mirror_before)
                record_change_boolean_event(this, mirror_id, mirror_before, mirror_);
            if (swap_ != swap_before)
                record_change_boolean_event(this, swap_id, swap_before, swap_);
        }
        return true;
    }
    if (flag == 0) {
        // The tool's undo group made the feature: taking it back leaves the
        // model as it was before the pick.
        if (history_manager* history = get_active_history_manager())
            (void)history->take_back_last_group();
        return true;
    }
    // The boxes wrote the flags as they were ticked and nothing recorded
    // them: a cancelled edit puts them back, or the model would keep a
    // change no undo step knows of.
    if (mirror_ != mirror_before || swap_ != swap_before) {
        set_Mirror(mirror_before);
        set_Swap(swap_before);
        if (smpart* part = get_SMPart())
            (void)regenerate_part(part);
    }
    return true;
}

bool duplicate_feature::set_BooleanParameter(ParameterId id, bool value, bool& taken, int /*flag*/)
{
    switch (id) {
    case suppressed_id:
        set_Suppressed(value);
        taken = value;
        break;
    case mirror_id:
        set_Mirror(value);
        taken = mirror_;
        break;
    case swap_id:
        set_Swap(value);
        taken = swap_;
        break;
    default:
        break;
    }
    return true;
}

bool duplicate_feature::get_BooleanParameter(ParameterId id) const
{
    if (id == mirror_id)
        return mirror_;
    if (id == swap_id)
        return swap_;
    return false;
}

bool duplicate_feature::depends_on(const ENTITY_LIST& list) const
{
    if (get_OriginReference().touches_any(list) || get_DirectionReference().touches_any(list))
        return true;
    return reference_feature::depends_on(list);
}

bool duplicate_feature::references(const ENTITY_LIST& list, int flag) const
{
    if (get_OriginReference().touches_any(list) || get_DirectionReference().touches_any(list))
        return true;
    return reference_feature::references(list, flag);
}
