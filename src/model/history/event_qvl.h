#pragma once

#include <cstdint>

#include "model/framework/model_links.h"
#include "model/framework/entity_qvl.h"

class history_manager;

// A number no other event made in this process has (never 0): what tells
// one recorded change from another for the document's modified mark
// (history_manager::recorded_position), where an address could be taken
// again by a later event once this one is gone.
std::uint64_t take_event_serial();

// The base of every undo event. An event lies in at most one list of its
// history manager (undo or redo), linked to its neighbours by the newer and
// older links; the in-undo-list flag says which list. A new change made
// with a manager empties the manager's redo list and joins the end of its
// undo list before any subclass stores its data. A group's marker joins
// without emptying the redo list: a group that records nothing (a drag
// refused before its value was recorded) changed nothing, so what there
// was to redo stays; its first change empties the list.
//
// Record after entity_qvl's: manager, newer, older (pointers), flag (0/1).
class event_qvl : public entity_qvl {
    KERNEL_ENTITY_DECL(event_qvl, entity_qvl)
public:
    explicit event_qvl(history_manager* manager = nullptr);

    // Reverts / repeats the recorded change; true on success.
    virtual bool undo() { return false; }
    virtual bool redo() { return false; }

    // Leaves the list the flag names, then ends as any entity.
    void erase() override;

    history_manager* get_HistoryManager() const { return manager_; }
    event_qvl* get_NewerEvent() const { return newer_; }
    event_qvl* get_OlderEvent() const { return older_; }
    bool is_in_undo_list() const { return in_undo_list_; }
    // The event's own number (take_event_serial), the same in whichever
    // list it lies; not saved, an event read from a file takes a new one.
    std::uint64_t serial() const { return serial_; }

    // List bookkeeping, used by history_manager only.
    void set_HistoryManager(history_manager* manager);
    void set_NewerEvent(event_qvl* e);
    void set_OlderEvent(event_qvl* e);
    void set_InUndoList(bool on);

protected:
    // A marker opens its group without emptying the redo list.
    enum class opening { change, group_marker };
    event_qvl(history_manager* manager, opening kind);

private:
    history_manager* manager_ = nullptr;
    event_qvl* newer_ = nullptr;
    event_qvl* older_ = nullptr;
    bool in_undo_list_ = true;  // a new event stands for a change in force
    std::uint64_t serial_ = take_event_serial();

    static auto own_links()
    {
        return link_table<event_qvl>(model_link(&event_qvl::manager_, "get_HistoryManager"),
                                     model_link(&event_qvl::newer_, "get_PreviousEvent"),
                                     model_link(&event_qvl::older_, "get_NextEvent"));
    }
    static auto own_fields()
    {
        return model_record<event_qvl>(record_link(&event_qvl::manager_), record_link(&event_qvl::newer_),
                                       record_link(&event_qvl::older_), record_flag(&event_qvl::in_undo_list_));
    }
};

// The marker that opens an undo group. Undo and redo stop at markers and
// never call them.
class delta_state_event : public event_qvl {
    KERNEL_ENTITY_DECL(delta_state_event, event_qvl)
public:
    explicit delta_state_event(history_manager* manager = nullptr) : event_qvl(manager, opening::group_marker) {}
    bool undo() override { return true; }
    bool redo() override { return false; }

private:
    // Before 122 the marker carried a description; it is not kept.
    static auto own_fields() { return model_record<delta_state_event>(dropped_string_before(122)); }
};

bool is_event_qvl(const ENTITY* e);
bool is_delta_state_event(const ENTITY* e);
