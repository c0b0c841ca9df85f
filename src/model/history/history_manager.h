#pragma once

#include <cstdint>

#include "model/framework/model_links.h"
#include "model/framework/entity_qvl.h"

class event_qvl;
class delta_state_event;
class smpart_manager;

// The undo history of one model: two doubly linked lists of events, the
// undo list and the redo list, each from its first (oldest) event to its
// last added (newest). A group is a delta_state_event marker followed by
// the events of one user action.
//
// Undo and redo of a group run in one transaction: when any event of the
// group fails, every change of the walk is rolled back, both lists stay as
// they were, the failure is shown and the result is false.
//
// The document's modified mark is read from here: the history's position
// (recorded_position) is the newest change the undo list holds, and the
// document is modified while it differs from the position at its last
// save or open. Whenever the position may have moved (a change recorded,
// an undo, a redo, an event taken out) the document holding the model is
// told (ShellNeighbour::history_changed), so that its titles follow.
//
// Record after entity_qvl's: owner, first undo, last undo, first redo,
// last redo (pointers, every version).
class history_manager : public entity_qvl {
    KERNEL_ENTITY_DECL(history_manager, entity_qvl)
public:
    // With an owner the manager becomes the owner's history manager.
    explicit history_manager(smpart_manager* owner = nullptr);
    ~history_manager() override;

    void add_UndoEvent(event_qvl* e);
    void add_RedoEvent(event_qvl* e);
    // Unlink without destroying; the caller then owns the event.
    void remove_UndoEvent(event_qvl* e);
    void remove_RedoEvent(event_qvl* e);
    // Unlink and destroy.
    void erase_UndoEvent(event_qvl* e);
    void erase_RedoEvent(event_qvl* e);
    // Moves an event of the undo list to stand right after `after`, another
    // of it: a gesture whose first event is known only once it ends (the
    // outline as it stood before a drag) puts that event first in its
    // group. False, nothing moved, when either is not in the undo list.
    bool move_UndoEventAfter(event_qvl* e, event_qvl* after);
    // Destroys every event of the redo list, newest first.
    void clear_RedoList();
    // A change is about to join the undo list: the redo list goes now, or,
    // while a user's step is open (history_step.h), when that step closes
    // with a change standing.
    void clear_RedoList_for_change();

    // The newest marker of the undo list, none without one.
    delta_state_event* get_LastDeltaState() const;

    // The serial (event_qvl::serial) of the newest event of the undo list
    // that is not a marker; 0 when it holds none. A marker alone (a gesture
    // that recorded nothing yet) leaves it where it was; an undo moves it
    // back to the change before, a redo forward again, and a new change to
    // a serial no change ever had, so it comes back to a saved position
    // only by undo or redo to that very change.
    std::uint64_t recorded_position() const;
    // The document holding the model reads its mark again
    // (ShellNeighbour::history_changed): the recorders call it once an
    // event is complete, undo and redo once their walk is done.
    void tell_history_changed() const;

    bool undo_last_group();
    bool redo_last_group();
    // A change the model refused or the user cancelled goes as an undo
    // takes its group, dropped from the redo list again: what there was to
    // redo before the change stays (a step keeps it, history_step.h), and
    // nothing of the change is left to redo; the panels keep showing
    // what they showed (the walk hands the changed features to their
    // panels without bringing one forward), and the history's position is
    // back where it was, the document's mark with it. False when the undo
    // failed (the redo list then stays).
    //
    // The group taken is the newest one opened, also when it holds nothing
    // yet: a drag opens its group when it starts and records its value
    // only once the part took it, so a refusal before that finds its own
    // marker empty. An empty group goes without an undo: only its marker
    // is dropped, and the groups before it, the redo list and the mark
    // stay as they were. (An undo by the user, which has no group of its
    // own, passes empty markers by: undo_last_group.)
    bool take_back_last_group();
    // The same group after group, until the group `marker` opens has gone
    // too (a tool taking back everything since it started).
    bool take_back_through(const event_qvl* marker);
    // Whether an undo or redo is walking its group now: a feature's edit
    // that the walk runs shows the feature, but opens no modal dialog that
    // could record into the group being walked.
    static bool is_replaying();
    // Whether an undo or redo is putting the model back now, the
    // regeneration after its walk included: what the model is put back to
    // was taken once, so a check that refuses a change as the user makes
    // it must not refuse it here.
    static bool is_restoring();
    // Whether a user's edit recorded anything into this history since its
    // model's parts were last rebuilt (note_rebuilt), replays not counted:
    // the rebuild after an edit judges the edit by it
    // (model/objects/walls_over_bends_edit.h), whatever other models
    // recorded meanwhile. Not saved: a history read from a file starts
    // with nothing recorded.
    bool recorded_since_rebuilt() const { return recorded_events_ != rebuilt_at_; }
    void note_rebuilt() { rebuilt_at_ = recorded_events_; }

    smpart_manager* get_SMPartManager() const { return owner_; }
    event_qvl* get_FirstUndoEvent() const { return first_undo_; }
    event_qvl* get_LastAddedUndoEvent() const { return last_undo_; }
    event_qvl* get_FirstRedoEvent() const { return first_redo_; }
    event_qvl* get_LastAddedRedoEvent() const { return last_redo_; }

private:
    struct list_ends {
        event_qvl*& first;
        event_qvl*& last;
    };
    void append(list_ends ends, event_qvl* e, bool undo_list);
    void unlink(list_ends ends, event_qvl* e);
    bool walk_group(bool undoing);
    // Destroys the events of the redo list above `kept` (all without it),
    // the newest change first.
    void erase_redo_events_above(const event_qvl* kept);
    // The marker of the newest group opened, empty or not; none when the
    // undo list holds none.
    const delta_state_event* newest_group_marker() const;
    // Drops the newest event of the undo list, a marker with nothing
    // recorded after it.
    bool drop_newest_marker();
    bool holds_undo_event(const event_qvl* e) const;
    void regenerate_model();

    smpart_manager* owner_ = nullptr;
    event_qvl* first_undo_ = nullptr;
    event_qvl* last_undo_ = nullptr;
    event_qvl* first_redo_ = nullptr;
    event_qvl* last_redo_ = nullptr;
    // The events recorded into this history, and their count at the last
    // rebuild of its model's parts.
    unsigned long long recorded_events_ = 0;
    unsigned long long rebuilt_at_ = 0;

    static auto own_links()
    {
        return link_table<history_manager>(model_link(&history_manager::owner_, "get_SMPartManager"),
                                           model_link(&history_manager::first_undo_, "get_FirstUndoEvent"),
                                           model_link(&history_manager::last_undo_, "get_LastAddedUndoEvent"),
                                           model_link(&history_manager::first_redo_, "get_FirstRedoEvent"),
                                           model_link(&history_manager::last_redo_, "get_LastAddedRedoEvent"));
    }
    static auto own_fields()
    {
        using H = history_manager;
        return model_record<H>(record_link(&H::owner_), record_link(&H::first_undo_), record_link(&H::last_undo_),
                               record_link(&H::first_redo_), record_link(&H::last_redo_));
    }
};

bool is_history_manager(const ENTITY* e);

// Ends the running tool and makes the feature panels let go of their
// entities before the history changes the model.
void reset_tools_for_history();
