/*
 * Writes a recorded old or new value back into its entity or attribute. Undo and redo both enter
 * change_value_event::replay, which sorts the target into entity or attribute and calls the
 * matching apply overload of the concrete kind. That overload picks the value by the undoing flag
 * and hands it to the target's typed setter, whose answer becomes the result of the undo or redo.
 * Entities may then be re-opened for editing and get a status text; attributes get the setter call
 * alone.
 */
#include "model/history/change_value_events.h"

#include "model/design/feature.h"
#include "model/framework/model_links.h"
#include "platform/services/messages.h"

#include <cstring>

namespace {

// Compares the exact type name, so a type derived from this one under another name does not match.
// Null gives false.
bool is_sketch_vertex_dimensions(const ENTITY* e)
{
    return e != nullptr && std::strcmp(e->type_name(), "sketch_vertex_dimensions") == 0;
}

}  // namespace

// ---- change_value_event ------------------------------------------------------------

KERNEL_ENTITY_DEF_RECORD(change_value_event, "change_value_event")

change_value_event::change_value_event(history_manager* manager, ENTITY* entity, ParameterId id)
    : event_qvl(manager), entity_(entity), parameter_(id)
{}

// The result is the setter's answer. A missing target, or one that is neither an entity_qvl nor an
// attrib_qvl, gives false and leaves the status text as it was.
bool change_value_event::replay(bool undoing)
{
    if (entity_ == nullptr)
        return false;
    if (is_entity_qvl(entity_)) {
        // The cast also selects the entity overload of apply; the attribute branch below selects
        // the other one the same way.
        auto* e = static_cast<entity_qvl*>(entity_);
        // The value is written before edit(1), so the edit already finds the replayed value. The
        // answer is kept aside because the edit and the status text follow even when the setter
        // returned false.
        const bool taken = apply(e, undoing);
        // A feature is edited whatever the kind of value; vertex dimensions only for kinds that
        // ask for it. A replayed double on such dimensions calls edit(1), a replayed string on
        // them does not, unless they also count as a feature.
        if (is_feature(e) || (edits_vertex_dimensions() && is_sketch_vertex_dimensions(e)))
            e->edit(1);
        // Only this branch sets a status text, so replaying an attribute's value shows none.
        services::set_status_text(status_text(undoing));
        return taken;
    }
    if (is_attrib_qvl(entity_))
        return apply(static_cast<attrib_qvl*>(entity_), undoing);
    return false;
}

// Written out by hand because the macro below serves the concrete kinds; the base has its record
// definition above.
bool is_change_value_event(const ENTITY* e) { return is_type<change_value_event>(e); }

// ---- the kinds -----------------------------------------------------------------------
// Each kind: record helpers, the setter call and its status texts.

#define KORVANE_VALUE_EVENT_COMMON(C, NAME)                                                                            \
    KERNEL_ENTITY_DEF_RECORD(C, NAME)                                                                                  \
    bool is_##C(const ENTITY* e) { return is_type<C>(e); }

// boolean
KORVANE_VALUE_EVENT_COMMON(change_boolean_event, "change_boolean_event")

change_boolean_event::change_boolean_event(history_manager* m, ENTITY* e, ParameterId id, bool old_value,
                                           bool new_value)
    : change_value_event(m, e, id), old_(old_value), new_(new_value)
{}

// For a recorded change from false to true, undo passes false and redo passes true. A toggle is
// recorded with true on both sides, so undo and redo make the same call and the outcome rests with
// the entity's setter.
bool change_boolean_event::apply(entity_qvl* e, bool undoing)
{
    // Filled only to satisfy the setter's signature; replay reports the returned bool, not this
    // value.
    bool taken = false;
    return e->set_BooleanParameter(get_ParameterChanged(), undoing ? old_ : new_, taken, 0);
}

bool change_boolean_event::apply(attrib_qvl* a, bool undoing)
{
    bool taken = false;
    return a->set_BooleanParameter(get_ParameterChanged(), undoing ? old_ : new_, taken, 0);
}

const char* change_boolean_event::status_text(bool undoing) const
{
    return undoing ? "Undo: Toggle Value" : "Redo: Toggle Value";
}

// real
KORVANE_VALUE_EVENT_COMMON(change_double_event, "change_double_event")

change_double_event::change_double_event(history_manager* m, ENTITY* e, ParameterId id, double old_value,
                                         double new_value)
    : change_value_event(m, e, id), old_(old_value), new_(new_value)
{}

// With old 2.0 and new 5.0 recorded, undo passes 2.0 and redo 5.0. The stored number goes in
// whole, not as a difference, so the result does not depend on the value the entity holds at that
// moment.
bool change_double_event::apply(entity_qvl* e, bool undoing)
{
    double taken = 0.0;
    return e->set_DoubleParameter(get_ParameterChanged(), undoing ? old_ : new_, taken, 0);
}

bool change_double_event::apply(attrib_qvl* a, bool undoing)
{
    double taken = 0.0;
    return a->set_DoubleParameter(get_ParameterChanged(), undoing ? old_ : new_, taken, 0);
}

const char* change_double_event::status_text(bool undoing) const
{
    return undoing ? "Undo: Change Value" : "Redo: Change Value";
}

// integer
KORVANE_VALUE_EVENT_COMMON(change_integer_event, "change_integer_event")

change_integer_event::change_integer_event(history_manager* m, ENTITY* e, ParameterId id, int old_value, int new_value)
    : change_value_event(m, e, id), old_(old_value), new_(new_value)
{}

// Works as the real kind does, with the stored integer passed unchanged.
bool change_integer_event::apply(entity_qvl* e, bool undoing)
{
    int taken = 0;
    return e->set_IntegerParameter(get_ParameterChanged(), undoing ? old_ : new_, taken, 0);
}

bool change_integer_event::apply(attrib_qvl* a, bool undoing)
{
    int taken = 0;
    return a->set_IntegerParameter(get_ParameterChanged(), undoing ? old_ : new_, taken, 0);
}

const char* change_integer_event::status_text(bool undoing) const
{
    return undoing ? "Undo: Change Value" : "Redo: Change Value";
}

// text
KORVANE_VALUE_EVENT_COMMON(change_string_event, "change_string_event")

change_string_event::change_string_event(history_manager* m, ENTITY* e, ParameterId id, std::string old_value,
                                         std::string new_value)
    : change_value_event(m, e, id), old_(std::move(old_value)), new_(std::move(new_value))
{}

// The text setter takes just the parameter and the text, so there is no local to supply and no
// trailing flag.
bool change_string_event::apply(entity_qvl* e, bool undoing)
{
    return e->set_StringParameter(get_ParameterChanged(), undoing ? old_ : new_);
}

bool change_string_event::apply(attrib_qvl* a, bool undoing)
{
    return a->set_StringParameter(get_ParameterChanged(), undoing ? old_ : new_);
}

const char* change_string_event::status_text(bool undoing) const
{
    return undoing ? "Undo: Change String" : "Redo: Change String";
}

// position
KORVANE_VALUE_EVENT_COMMON(change_position_event, "change_position_event")

change_position_event::change_position_event(history_manager* m, ENTITY* e, ParameterId id,
                                             const SPAposition& old_value, const SPAposition& new_value)
    : change_value_event(m, e, id), old_(old_value), new_(new_value)
{}

// All three coordinates travel in one call, so a point is never replayed half old and half new.
// This setter takes two trailing arguments, both 0 here.
bool change_position_event::apply(entity_qvl* e, bool undoing)
{
    SPAposition taken;
    return e->set_PositionParameter(get_ParameterChanged(), undoing ? old_ : new_, taken, 0, 0);
}

bool change_position_event::apply(attrib_qvl* a, bool undoing)
{
    SPAposition taken;
    return a->set_PositionParameter(get_ParameterChanged(), undoing ? old_ : new_, taken, 0, 0);
}

const char* change_position_event::status_text(bool undoing) const
{
    return undoing ? "Undo: Change Position" : "Redo: Change Position";
}

// snap point
KORVANE_VALUE_EVENT_COMMON(change_snap_point_event, "change_snap_point_event")

change_snap_point_event::change_snap_point_event(history_manager* m, ENTITY* e, ParameterId id, ATTRIB* previous,
                                                 ATTRIB* next)
    : change_value_event(m, e, id), previous_(previous), new_(next)
{}

// Either side may be null when a snap point was set or cleared; the pointer is passed on without a
// check. The trailing argument is 1 here, where the numeric kinds pass 0.
bool change_snap_point_event::apply(entity_qvl* e, bool undoing)
{
    return e->set_SnapPointParameter(get_ParameterChanged(), undoing ? previous_ : new_, 1);
}

bool change_snap_point_event::apply(attrib_qvl* a, bool undoing)
{
    return a->set_SnapPointParameter(get_ParameterChanged(), undoing ? previous_ : new_, 1);
}

const char* change_snap_point_event::status_text(bool undoing) const
{
    return undoing ? "Undo: Change Snap Point" : "Redo: Change Snap Point";
}

// vertex reference
KORVANE_VALUE_EVENT_COMMON(update_vertex_reference_event, "update_vertex_reference_event")

update_vertex_reference_event::update_vertex_reference_event(history_manager* m, ENTITY* e, ParameterId id,
                                                             ENTITY* old_vertex, int old_generation, ENTITY* new_vertex,
                                                             int new_generation)
    : change_value_event(m, e, id), old_vertex_(old_vertex), new_vertex_(new_vertex), old_generation_(old_generation),
      new_generation_(new_generation)
{}

// Vertex and generation are chosen by the same flag and must stay a pair. If vertex A at
// generation 3 became A at generation 4, undo passes A with 3: the pointer is the same and only
// the count tells the two states apart.
bool update_vertex_reference_event::apply(entity_qvl* e, bool undoing)
{
    return e->set_VertexReferenceParameter(get_ParameterChanged(), undoing ? old_vertex_ : new_vertex_,
                                           undoing ? old_generation_ : new_generation_);
}

// The attribute overload must keep the same pairing as the entity one.
bool update_vertex_reference_event::apply(attrib_qvl* a, bool undoing)
{
    return a->set_VertexReferenceParameter(get_ParameterChanged(), undoing ? old_vertex_ : new_vertex_,
                                           undoing ? old_generation_ : new_generation_);
}

const char* update_vertex_reference_event::status_text(bool undoing) const
{
    return undoing ? "Undo: Update Vertex Reference" : "Redo: Update Vertex Reference";
}
