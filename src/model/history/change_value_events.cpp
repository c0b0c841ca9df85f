#include "model/history/change_value_events.h"

#include "model/design/feature.h"
#include "model/framework/model_links.h"
#include "platform/services/messages.h"

#include <cstring>

namespace {

bool is_sketch_vertex_dimensions(const ENTITY* e)
{
    return e != nullptr && std::strcmp(e->type_name(), "sketch_vertex_dimensions") == 0;
}

}  // namespace

// ---- change_value_event ------------------------------------------------------------

KERNEL_ENTITY_DEF(change_value_event, "change_value_event")

change_value_event::change_value_event(history_manager* manager, ENTITY* entity, ParameterId id)
    : event_qvl(manager), entity_(entity), parameter_(id)
{}

bool change_value_event::replay(bool undoing)
{
    if (entity_ == nullptr)
        return false;
    if (is_entity_qvl(entity_)) {
        auto* e = static_cast<entity_qvl*>(entity_);
        const bool taken = apply(e, undoing);
        if (is_feature(e) || (edits_vertex_dimensions() && is_sketch_vertex_dimensions(e)))
            e->edit(1);
        services::set_status_text(status_text(undoing));
        return taken;
    }
    if (is_attrib_qvl(entity_))
        return apply(static_cast<attrib_qvl*>(entity_), undoing);
    return false;
}

void change_value_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("change_value_event", LEVEL);
    event_qvl::save_common(list);
    write_ptr(entity_, list);
    write_int(parameter_);
}

void change_value_event::restore_common()
{
    event_qvl::restore_common();
    read_ptr(entity_);
    parameter_ = read_int();
}

void change_value_event::copy_fields(const change_value_event& from) { parameter_ = from.parameter_; }

void change_value_event::debug_fields(FILE* fp) const { debug_int("get_ParameterChanged", parameter_, fp); }

bool is_change_value_event(const ENTITY* e) { return is_type<change_value_event>(e); }

// ---- the kinds -----------------------------------------------------------------------
// Each kind: record helpers, the setter call and its status texts.

#define KORVANE_VALUE_EVENT_COMMON(C, NAME)                                                                            \
    KERNEL_ENTITY_DEF(C, NAME)                                                                                         \
    bool is_##C(const ENTITY* e) { return is_type<C>(e); }

// boolean
KORVANE_VALUE_EVENT_COMMON(change_boolean_event, "change_boolean_event")

change_boolean_event::change_boolean_event(history_manager* m, ENTITY* e, ParameterId id, bool old_value,
                                           bool new_value)
    : change_value_event(m, e, id), old_(old_value), new_(new_value)
{}

void change_boolean_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("change_boolean_event", LEVEL);
    change_value_event::save_common(list);
    write_int(old_ ? 1 : 0);
    write_int(new_ ? 1 : 0);
}

void change_boolean_event::restore_common()
{
    change_value_event::restore_common();
    old_ = read_int() != 0;
    new_ = read_int() != 0;
}

bool change_boolean_event::apply(entity_qvl* e, bool undoing)
{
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

void change_double_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("change_double_event", LEVEL);
    change_value_event::save_common(list);
    write_real(old_);
    write_real(new_);
}

void change_double_event::restore_common()
{
    change_value_event::restore_common();
    old_ = read_real();
    new_ = read_real();
}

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

void change_integer_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("change_integer_event", LEVEL);
    change_value_event::save_common(list);
    write_int(old_);
    write_int(new_);
}

void change_integer_event::restore_common()
{
    change_value_event::restore_common();
    old_ = read_int();
    new_ = read_int();
}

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

void change_string_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("change_string_event", LEVEL);
    change_value_event::save_common(list);
    write_string(old_);
    write_string(new_);
}

void change_string_event::restore_common()
{
    change_value_event::restore_common();
    old_ = read_string();
    new_ = read_string();
}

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

void change_position_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("change_position_event", LEVEL);
    change_value_event::save_common(list);
    write_position(old_);
    write_position(new_);
}

void change_position_event::restore_common()
{
    change_value_event::restore_common();
    old_ = read_position();
    new_ = read_position();
}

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

void change_snap_point_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("change_snap_point_event", LEVEL);
    change_value_event::save_common(list);
    write_ptr(previous_, list);
    write_ptr(new_, list);
}

void change_snap_point_event::restore_common()
{
    change_value_event::restore_common();
    read_ptr(previous_);
    read_ptr(new_);
}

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

void update_vertex_reference_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("update_vertex_reference_event", LEVEL);
    change_value_event::save_common(list);
    write_ptr(old_vertex_, list);
    write_ptr(new_vertex_, list);
    write_int(old_generation_);
    write_int(new_generation_);
}

void update_vertex_reference_event::restore_common()
{
    change_value_event::restore_common();
    read_ptr(old_vertex_);
    read_ptr(new_vertex_);
    old_generation_ = read_int();
    new_generation_ = read_int();
}

void update_vertex_reference_event::copy_fields(const update_vertex_reference_event& from)
{
    old_generation_ = from.old_generation_;
    new_generation_ = from.new_generation_;
}

bool update_vertex_reference_event::apply(entity_qvl* e, bool undoing)
{
    return e->set_VertexReferenceParameter(get_ParameterChanged(), undoing ? old_vertex_ : new_vertex_,
                                           undoing ? old_generation_ : new_generation_);
}

bool update_vertex_reference_event::apply(attrib_qvl* a, bool undoing)
{
    return a->set_VertexReferenceParameter(get_ParameterChanged(), undoing ? old_vertex_ : new_vertex_,
                                           undoing ? old_generation_ : new_generation_);
}

const char* update_vertex_reference_event::status_text(bool undoing) const
{
    return undoing ? "Undo: Update Vertex Reference" : "Redo: Update Vertex Reference";
}
