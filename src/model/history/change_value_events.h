/*
 * Declares the undo events that remember one value of one entity or attribute before and after a
 * change. The base holds the target and the parameter id and turns undo and redo into one private
 * replay; a kind adds its two values, the two apply overloads that pass one of them to a setter,
 * and a status text. Kinds with plain values get their record from a macro, while those holding
 * pointers also list them as links. The order of the entries in own_fields is the order of the
 * saved record, so it must stay in step with existing files.
 */
#pragma once

#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/history/event_qvl.h"

#include <string>

// A forward declaration is enough, since only pointers to it appear here.
class attrib_qvl;

// A change of one value of one entity or attribute: undo writes the old
// value back through the entity's typed parameter setter, redo the new one.
// The entity does the work of taking the value; the event only replays the
// call, always with the flag 0 (a replayed value is never snapped).
//
// Record after event_qvl's: entity (pointer), parameter id (integer); each
// kind then its old and new value. No record of the family depends on the
// model version.
class change_value_event : public event_qvl {
    KERNEL_ENTITY_DECL(change_value_event, event_qvl)
public:
    // Leaves the target null, and replay returns false until one has been filled in.
    change_value_event() = default;
    // The event_qvl constructor runs first, so with a non-null manager the event is already in the
    // undo list when the target and id are stored. Equal values are not turned away here: the
    // recorders do that, so record_change_double_event with 2.5 and 2.5 makes no event.
    change_value_event(history_manager* manager, ENTITY* entity, ParameterId id);

    // The flag means undoing, so true selects the old value and false the new one.
    bool undo() override { return replay(true); }
    bool redo() override { return replay(false); }

    ENTITY* get_Entity() const { return entity_; }
    ParameterId get_ParameterChanged() const { return parameter_; }

protected:
    // The kind's setter call with the old (undoing) or new value.
    virtual bool apply(entity_qvl*, bool /*undoing*/) { return false; }
    // A kind that overrides only one of the two overloads would report failure for the other sort
    // of target.
    virtual bool apply(attrib_qvl*, bool /*undoing*/) { return false; }
    virtual const char* status_text(bool /*undoing*/) const { return ""; }
    // The numeric kinds also re-open a sketch's vertex dimensions.
    virtual bool edits_vertex_dimensions() const { return false; }

private:
    // Not virtual: the kinds vary only through the hooks above, which keeps the target checks and
    // the order of steps the same for the family.
    bool replay(bool undoing);

    // May point to an entity_qvl or an attrib_qvl; replay finds out which. The event does not
    // delete it.
    ENTITY* entity_ = nullptr;
    ParameterId parameter_ = 0;

    static auto own_links()
    {
        return link_table<change_value_event>(model_link(&change_value_event::entity_, "get_Entity"));
    }
    // Holds only the base's own part; the values belong to the records of the kinds.
    static auto own_fields()
    {
        return model_record<change_value_event>(record_link(&change_value_event::entity_),
                                                record_int(&change_value_event::parameter_, "get_ParameterChanged"));
    }
};

// The kinds holding a plain value: the old, then the new one.
#define KORVANE_VALUE_EVENT_FIELDS(C, KIND)                                                                            \
    static auto own_fields() { return model_record<C>(KIND(&C::old_), KIND(&C::new_)); }

// Declares the hooks as protected and ends in private, so the members written after it in a class
// are private. Anything meant to be public has to stand before it.
#define KORVANE_CHANGE_EVENT_OVERRIDES                                                                                 \
protected:                                                                                                             \
    bool apply(entity_qvl* e, bool undoing) override;                                                                  \
    bool apply(attrib_qvl* a, bool undoing) override;                                                                  \
    const char* status_text(bool undoing) const override;                                                              \
                                                                                                                       \
private:

// Both values can be equal: record_toggle_event stores true twice, so do not take a difference
// between them for granted.
class change_boolean_event : public change_value_event {
    KERNEL_ENTITY_DECL(change_boolean_event, change_value_event)
public:
    change_boolean_event() = default;
    change_boolean_event(history_manager* m, ENTITY* e, ParameterId id, bool old_value, bool new_value);
    bool get_OldValue() const { return old_; }
    bool get_NewValue() const { return new_; }
    // Booleans count among the numeric kinds here. The answer matters only for a
    // sketch_vertex_dimensions entity, as replay edits features without asking.
    bool edits_vertex_dimensions() const override { return true; }
    KORVANE_CHANGE_EVENT_OVERRIDES
    bool old_ = false;
    bool new_ = false;
    KORVANE_VALUE_EVENT_FIELDS(change_boolean_event, record_flag)
};

class change_double_event : public change_value_event {
    KERNEL_ENTITY_DECL(change_double_event, change_value_event)
public:
    change_double_event() = default;
    // The values are stored exactly as given, with no rounding or tolerance.
    change_double_event(history_manager* m, ENTITY* e, ParameterId id, double old_value, double new_value);
    double get_OldValue() const { return old_; }
    double get_NewValue() const { return new_; }
    bool edits_vertex_dimensions() const override { return true; }
    KORVANE_CHANGE_EVENT_OVERRIDES
    double old_ = 0.0;
    double new_ = 0.0;
    KORVANE_VALUE_EVENT_FIELDS(change_double_event, record_real)
};

// Differs from the real kind in the value type, the setter and the record helper; the status texts
// are the same.
class change_integer_event : public change_value_event {
    KERNEL_ENTITY_DECL(change_integer_event, change_value_event)
public:
    change_integer_event() = default;
    change_integer_event(history_manager* m, ENTITY* e, ParameterId id, int old_value, int new_value);
    int get_OldValue() const { return old_; }
    int get_NewValue() const { return new_; }
    bool edits_vertex_dimensions() const override { return true; }
    KORVANE_CHANGE_EVENT_OVERRIDES
    int old_ = 0;
    int new_ = 0;
    KORVANE_VALUE_EVENT_FIELDS(change_integer_event, record_int)
};

// The texts are written whole, whatever their length.
class change_string_event : public change_value_event {
    KERNEL_ENTITY_DECL(change_string_event, change_value_event)
public:
    change_string_event() = default;
    // Takes the texts by value so that the recorder can move them in and the constructor can move
    // them on into the members.
    change_string_event(history_manager* m, ENTITY* e, ParameterId id, std::string old_value, std::string new_value);
    const std::string& get_OldValue() const { return old_; }
    const std::string& get_NewValue() const { return new_; }
    KORVANE_CHANGE_EVENT_OVERRIDES
    std::string old_;
    std::string new_;
    KORVANE_VALUE_EVENT_FIELDS(change_string_event, record_string)
};

// Keeps the base's answer for vertex dimensions, so a replayed position does not by itself re-open
// them.
class change_position_event : public change_value_event {
    KERNEL_ENTITY_DECL(change_position_event, change_value_event)
public:
    change_position_event() = default;
    change_position_event(history_manager* m, ENTITY* e, ParameterId id, const SPAposition& old_value,
                          const SPAposition& new_value);
    // Returns a reference into the event, valid only while the event lives.
    const SPAposition& get_OldValue() const { return old_; }
    const SPAposition& get_NewValue() const { return new_; }
    KORVANE_CHANGE_EVENT_OVERRIDES
    SPAposition old_;
    SPAposition new_;
    KORVANE_VALUE_EVENT_FIELDS(change_position_event, record_position)
};

// Stores pointers to the attributes, not copies of them, so it needs a link table beside its
// record.
class change_snap_point_event : public change_value_event {
    KERNEL_ENTITY_DECL(change_snap_point_event, change_value_event)
public:
    change_snap_point_event() = default;
    change_snap_point_event(history_manager* m, ENTITY* e, ParameterId id, ATTRIB* previous, ATTRIB* next);
    ATTRIB* get_PreviousSnapPoint() const { return previous_; }
    ATTRIB* get_NewSnapPoint() const { return new_; }
    KORVANE_CHANGE_EVENT_OVERRIDES
    ATTRIB* previous_ = nullptr;
    ATTRIB* new_ = nullptr;

    // Has to name the same two pointers as own_fields below; a pointer added to the kind belongs
    // in both.
    static auto own_links()
    {
        return link_table<change_snap_point_event>(
            model_link(&change_snap_point_event::previous_, "get_PreviousSnapPoint"),
            model_link(&change_snap_point_event::new_, "get_NewSnapPoint"));
    }
    static auto own_fields()
    {
        return model_record<change_snap_point_event>(record_link(&change_snap_point_event::previous_),
                                                     record_link(&change_snap_point_event::new_));
    }
};

// The constructor takes each vertex with its generation count; the record
// holds both vertices first, then both counts.
class update_vertex_reference_event : public change_value_event {
    KERNEL_ENTITY_DECL(update_vertex_reference_event, change_value_event)
public:
    update_vertex_reference_event() = default;
    // Each count follows its vertex here, while the members and the record group the vertices
    // first; keep the pairs straight when changing either order.
    update_vertex_reference_event(history_manager* m, ENTITY* e, ParameterId id, ENTITY* old_vertex, int old_generation,
                                  ENTITY* new_vertex, int new_generation);
    ENTITY* get_OldVertex() const { return old_vertex_; }
    ENTITY* get_NewVertex() const { return new_vertex_; }
    // Needed beside the vertex because a change can be one of generation alone: the recorder skips
    // an event only when both vertex and count are equal.
    int get_OldGeneration() const { return old_generation_; }
    int get_NewGeneration() const { return new_generation_; }
    KORVANE_CHANGE_EVENT_OVERRIDES
    ENTITY* old_vertex_ = nullptr;
    ENTITY* new_vertex_ = nullptr;
    int old_generation_ = 0;
    int new_generation_ = 0;

    // Only the vertices are links; the counts are plain integers and appear in the record alone.
    static auto own_links()
    {
        return link_table<update_vertex_reference_event>(
            model_link(&update_vertex_reference_event::old_vertex_, "get_OldVertex"),
            model_link(&update_vertex_reference_event::new_vertex_, "get_NewVertex"));
    }
    static auto own_fields()
    {
        using E = update_vertex_reference_event;
        return model_record<E>(record_link(&E::old_vertex_), record_link(&E::new_vertex_),
                               record_int(&E::old_generation_), record_int(&E::new_generation_));
    }
};

#undef KORVANE_CHANGE_EVENT_OVERRIDES

// Defined on its own in the source file, while the tests for the concrete kinds below come from a
// macro there.
bool is_change_value_event(const ENTITY* e);
bool is_change_boolean_event(const ENTITY* e);
bool is_change_double_event(const ENTITY* e);
bool is_change_integer_event(const ENTITY* e);
bool is_change_string_event(const ENTITY* e);
bool is_change_position_event(const ENTITY* e);
bool is_change_snap_point_event(const ENTITY* e);
bool is_update_vertex_reference_event(const ENTITY* e);
