/*
 * Undoes and redoes the arrival, departure and move of entities and attributes by unlinking and
 * relinking the very objects the events point to. Undo and redo of an event mirror each other, and
 * each returns false, changing nothing, when its object is not of the expected type. Where lose is
 * overridden, the event's place in the undo or redo list tells whether its object is detached, and
 * so whether it goes with the event. The records hold the base event's part first and then the
 * pointers, read back in the order they were written.
 */
#include "model/history/lifecycle_events.h"

#include "model/design/feature.h"
#include "model/history/pointer_fields.h"
#include "model/framework/model_links.h"
#include "platform/services/messages.h"

namespace {

// Null stands for an object of another type, and undo and redo turn it into a refusal before they
// touch a link.
entity_qvl* as_entity_qvl(ENTITY* e) { return is_entity_qvl(e) ? static_cast<entity_qvl*>(e) : nullptr; }
attrib_qvl* as_attrib_qvl(ENTITY* e) { return is_attrib_qvl(e) ? static_cast<attrib_qvl*>(e) : nullptr; }

// Called after an attach, so a feature is edited once it is back in the model; the detaching paths
// do not call it.
void edit_if_feature(entity_qvl* e)
{
    if (is_feature(e))
        e->edit(1);
}

}  // namespace

// ---- create_entity_event ---------------------------------------------------------------

KERNEL_ENTITY_DEF(create_entity_event, "create_entity_event")

create_entity_event::create_entity_event(history_manager* m, ENTITY* entity) : event_qvl(m), entity_(entity) {}

void create_entity_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("create_entity_event", LEVEL);
    event_qvl::save_common(list);
    write_ptrs(list, entity_);
}

void create_entity_event::restore_common()
{
    event_qvl::restore_common();
    read_ptrs(entity_);
}

bool create_entity_event::undo()
{
    entity_qvl* e = as_entity_qvl(entity_);
    if (e == nullptr)
        return false;
    e->detach();
    services::set_status_text("Undo: Create Entity");
    return true;
}

bool create_entity_event::redo()
{
    entity_qvl* e = as_entity_qvl(entity_);
    if (e == nullptr)
        return false;
    // A creation records no predecessor, so the attach gets null, unlike
    // delete_entity_event::undo, which names the entity to follow.
    e->attach(nullptr, 0);
    edit_if_feature(e);
    services::set_status_text("Redo: Create Entity");
    return true;
}

// The list is asked before the base lose runs, while the event still counts as live; a second call
// finds is_lost true and skips the erasing.
void create_entity_event::lose()
{
    // In the redo list the creation is undone: the detached entity has no
    // other holder and goes with its event.
    if (!is_lost() && !is_in_undo_list()) {
        if (entity_qvl* e = as_entity_qvl(entity_)) {
            // backup() precedes the change of the member, so a kernel rollback can bring the old
            // pointer back. The member is cleared before the erase, so the event does not point to
            // an erased entity.
            backup();
            entity_ = nullptr;
            if (!e->is_lost())
                e->erase();
        }
    }
    event_qvl::lose();
}

bool is_create_entity_event(const ENTITY* e) { return is_type<create_entity_event>(e); }

// ---- delete_entity_event -----------------------------------------------------------------

KERNEL_ENTITY_DEF(delete_entity_event, "delete_entity_event")

delete_entity_event::delete_entity_event(history_manager* m, ENTITY* entity, ENTITY* insert_after)
    : event_qvl(m), entity_(entity), insert_after_(insert_after)
{}

void delete_entity_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("delete_entity_event", LEVEL);
    event_qvl::save_common(list);
    write_ptrs(list, entity_, insert_after_);
}

void delete_entity_event::restore_common()
{
    event_qvl::restore_common();
    read_ptrs(entity_, insert_after_);
}

// The recorded predecessor fits when later changes to the list have been undone first. With A, B,
// C in the list and B deleted, insert_after_ is A, and the attach puts B back between A and C.
bool delete_entity_event::undo()
{
    entity_qvl* e = as_entity_qvl(entity_);
    if (e == nullptr)
        return false;
    e->attach(insert_after_, 1);
    edit_if_feature(e);
    services::set_status_text("Undo: Delete Entity");
    return true;
}

bool delete_entity_event::redo()
{
    entity_qvl* e = as_entity_qvl(entity_);
    if (e == nullptr)
        return false;
    e->detach();
    services::set_status_text("Redo: Delete Entity");
    return true;
}

bool is_delete_entity_event(const ENTITY* e) { return is_type<delete_entity_event>(e); }

// ---- create_attrib_event / delete_attrib_event ----------------------------------------------

#define KORVANE_ATTRIB_EVENT_RECORD(C, NAME)                                                                           \
    KERNEL_ENTITY_DEF(C, NAME)                                                                                         \
    C::C(history_manager* m, ATTRIB* attrib, ENTITY* owner) : event_qvl(m), attrib_(attrib), owner_(owner) {}          \
    void C::save_common(ENTITY_LIST& list) const                                                                       \
    {                                                                                                                  \
        write_id_level(NAME, LEVEL);                                                                                   \
        event_qvl::save_common(list);                                                                                  \
        write_ptrs(list, static_cast<const ENTITY*>(attrib_), owner_);                                                 \
    }                                                                                                                  \
    void C::restore_common()                                                                                           \
    {                                                                                                                  \
        event_qvl::restore_common();                                                                                   \
        read_ptrs(attrib_, owner_);                                                                                    \
    }                                                                                                                  \
    bool is_##C(const ENTITY* e) { return is_type<C>(e); }

// The two attribute events differ in undo, redo and lose, written out below; constructor, record
// and type test are alike and come from the macro, so a change there reaches both classes.
KORVANE_ATTRIB_EVENT_RECORD(create_attrib_event, "create_attrib_event")
KORVANE_ATTRIB_EVENT_RECORD(delete_attrib_event, "delete_attrib_event")

namespace {

// Erases the attribute an event holds detached, once.
void erase_held_attrib(ATTRIB*& held, ENTITY* event)
{
    if (attrib_qvl* a = as_attrib_qvl(held)) {
        event->backup();
        held = nullptr;
        if (!a->is_lost())
            a->erase();
    }
}

}  // namespace

bool create_attrib_event::undo()
{
    attrib_qvl* a = as_attrib_qvl(attrib_);
    if (a == nullptr)
        return false;
    a->detach();
    return true;
}

bool create_attrib_event::redo()
{
    attrib_qvl* a = as_attrib_qvl(attrib_);
    if (a == nullptr)
        return false;
    a->attach(owner_);
    return true;
}

void create_attrib_event::lose()
{
    // A creation that lies in the undo list stands: its attribute is on the owner and must outlive
    // the event, for instance when old steps are dropped.
    if (!is_lost() && !is_in_undo_list())
        erase_held_attrib(attrib_, this);
    event_qvl::lose();
}

bool delete_attrib_event::undo()
{
    attrib_qvl* a = as_attrib_qvl(attrib_);
    if (a == nullptr)
        return false;
    a->attach(owner_);
    return true;
}

bool delete_attrib_event::redo()
{
    attrib_qvl* a = as_attrib_qvl(attrib_);
    if (a == nullptr)
        return false;
    a->detach();
    return true;
}

void delete_attrib_event::lose()
{
    // The test is the reverse of the one in create_attrib_event::lose. In the undo list the
    // removal stands and the event holds the detached attribute; in the redo list the attribute is
    // back on its owner, and erasing it would damage the model.
    if (!is_lost() && is_in_undo_list())
        erase_held_attrib(attrib_, this);
    event_qvl::lose();
}

// ---- move_entity_event ---------------------------------------------------------------------

KERNEL_ENTITY_DEF(move_entity_event, "move_entity_event")

move_entity_event::move_entity_event(history_manager* m, ENTITY* entity, ENTITY* from, ENTITY* after_before_move,
                                     ENTITY* to, ENTITY* after_after_move)
    : event_qvl(m), entity_(entity), from_(from), after_before_(after_before_move), to_(to),
      after_after_(after_after_move)
{}

void move_entity_event::save_common(ENTITY_LIST& list) const
{
    write_id_level("move_entity_event", LEVEL);
    event_qvl::save_common(list);
    write_ptrs(list, entity_, from_, after_before_, to_, after_after_);
}

// All five members have the same type, so a swapped pair would compile and silently read from_ as
// to_; the order must be that of save_common.
void move_entity_event::restore_common()
{
    event_qvl::restore_common();
    read_ptrs(entity_, from_, after_before_, to_, after_after_);
}

// The arguments are the present owner, the owner to go to and the entity to follow there. For a
// move from P after A to Q after B, undo passes Q, P, A and redo passes P, Q, B.
bool move_entity_event::undo()
{
    entity_qvl* e = as_entity_qvl(entity_);
    return e != nullptr && e->move_between_owners(to_, from_, after_before_);
}

bool move_entity_event::redo()
{
    entity_qvl* e = as_entity_qvl(entity_);
    return e != nullptr && e->move_between_owners(from_, to_, after_after_);
}

bool is_move_entity_event(const ENTITY* e) { return is_type<move_entity_event>(e); }
