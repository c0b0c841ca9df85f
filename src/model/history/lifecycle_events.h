#pragma once

#include "model/framework/model_links.h"
#include "model/history/event_qvl.h"

// Events that record an entity or attribute entering the model, leaving it
// or moving between owners. Undo and redo only detach, attach and move: a
// deleted entity is kept detached by its event, never rebuilt.
//
// Records after event_qvl's: the members as pointers, in declaration order;
// no version gates.

// A new entity. While the creation is undone (the event lies in the redo
// list) the event holds the detached entity; destroying the event then
// erases the entity with it, so nothing is left without a holder.
class create_entity_event : public event_qvl {
    KERNEL_ENTITY_DECL(create_entity_event, event_qvl)
public:
    create_entity_event() = default;
    create_entity_event(history_manager* m, ENTITY* entity);
    bool undo() override;
    bool redo() override;
    void lose() override;
    ENTITY* get_Entity() const { return entity_; }

private:
    ENTITY* entity_ = nullptr;

    static auto own_links()
    {
        return link_table<create_entity_event>(model_link(&create_entity_event::entity_, "get_Entity"));
    }
};

// A deleted (detached) entity and the entity it followed in its list.
class delete_entity_event : public event_qvl {
    KERNEL_ENTITY_DECL(delete_entity_event, event_qvl)
public:
    delete_entity_event() = default;
    delete_entity_event(history_manager* m, ENTITY* entity, ENTITY* insert_after);
    bool undo() override;
    bool redo() override;
    ENTITY* get_Entity() const { return entity_; }
    ENTITY* get_EntityToInsertAfter() const { return insert_after_; }

private:
    ENTITY* entity_ = nullptr;
    ENTITY* insert_after_ = nullptr;

    static auto own_links()
    {
        return link_table<delete_entity_event>(
            model_link(&delete_entity_event::entity_, "get_Entity"),
            model_link(&delete_entity_event::insert_after_, "get_EntityToInsertAfter"));
    }
};

// A new attribute on its owner. Destroyed while the creation is undone, it
// erases the detached attribute.
class create_attrib_event : public event_qvl {
    KERNEL_ENTITY_DECL(create_attrib_event, event_qvl)
public:
    create_attrib_event() = default;
    create_attrib_event(history_manager* m, ATTRIB* attrib, ENTITY* owner);
    bool undo() override;
    bool redo() override;
    void lose() override;
    ATTRIB* get_Attrib() const { return attrib_; }
    ENTITY* get_AttribOwner() const { return owner_; }

private:
    ATTRIB* attrib_ = nullptr;
    ENTITY* owner_ = nullptr;

    static auto own_links()
    {
        return link_table<create_attrib_event>(model_link(&create_attrib_event::attrib_, "get_Attrib"),
                                               model_link(&create_attrib_event::owner_, "get_AttribOwner"));
    }
};

// A removed attribute and its former owner (possibly none). Destroyed while
// the removal is in force, it erases the detached attribute.
class delete_attrib_event : public event_qvl {
    KERNEL_ENTITY_DECL(delete_attrib_event, event_qvl)
public:
    delete_attrib_event() = default;
    delete_attrib_event(history_manager* m, ATTRIB* attrib, ENTITY* owner);
    bool undo() override;
    bool redo() override;
    void lose() override;
    ATTRIB* get_Attrib() const { return attrib_; }
    ENTITY* get_AttribOwner() const { return owner_; }

private:
    ATTRIB* attrib_ = nullptr;
    ENTITY* owner_ = nullptr;

    static auto own_links()
    {
        return link_table<delete_attrib_event>(model_link(&delete_attrib_event::attrib_, "get_Attrib"),
                                               model_link(&delete_attrib_event::owner_, "get_AttribOwner"));
    }
};

// An entity moved from one owner (after one entity) to another (after
// another); either owner may be none.
class move_entity_event : public event_qvl {
    KERNEL_ENTITY_DECL(move_entity_event, event_qvl)
public:
    move_entity_event() = default;
    move_entity_event(history_manager* m, ENTITY* entity, ENTITY* from, ENTITY* after_before_move, ENTITY* to,
                      ENTITY* after_after_move);
    bool undo() override;
    bool redo() override;
    ENTITY* get_Entity() const { return entity_; }
    ENTITY* get_MoveFromEntity() const { return from_; }
    ENTITY* get_InsertAfterEntityBeforeMove() const { return after_before_; }
    ENTITY* get_MoveToEntity() const { return to_; }
    ENTITY* get_InsertAfterEntityAfterMove() const { return after_after_; }

private:
    ENTITY* entity_ = nullptr;
    ENTITY* from_ = nullptr;
    ENTITY* after_before_ = nullptr;
    ENTITY* to_ = nullptr;
    ENTITY* after_after_ = nullptr;

    static auto own_links()
    {
        return link_table<move_entity_event>(
            model_link(&move_entity_event::entity_, "get_Entity"),
            model_link(&move_entity_event::from_, "get_MoveFromEntity"),
            model_link(&move_entity_event::after_before_, "get_InsertAfterEntityBeforeMove"),
            model_link(&move_entity_event::to_, "get_MoveToEntity"),
            model_link(&move_entity_event::after_after_, "get_InsertAfterEntityAfterMove"));
    }
};

bool is_create_entity_event(const ENTITY* e);
bool is_delete_entity_event(const ENTITY* e);
bool is_create_attrib_event(const ENTITY* e);
bool is_delete_attrib_event(const ENTITY* e);
bool is_move_entity_event(const ENTITY* e);
