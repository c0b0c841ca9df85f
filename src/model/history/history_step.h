#pragma once
// One user step: what a gesture, a command, a panel's Apply or a dialog
// changes in a model becomes at most one undo step of its history, and
// nothing it did not change is lost. The gesture or command opens the
// step; the step ends when the gesture or command has done everything it
// does, its refusals and Cancels included. The rules (README.md beside this
// file tells them with an example):
//
// - A step of its own group (`opens_group`) records the group's marker on
//   the active model's history when it opens (or takes the empty marker
//   already there). Inside it, every further marker joins it: whatever the
//   gesture's tool, display object, dialog or feature records is one step.
// - While any step is open, a recorded change does not empty the redo list
//   yet. The outermost step empties it when it closes, on each history whose
//   recorded position it moved (history_manager::recorded_position), that
//   is: when a change stands. A refusal or a Cancel that took the change
//   back, or a change to what already was (the recorders keep none: a value
//   set to itself records nothing), leaves the redo list as it was.
// - A group that holds no change when its step closes loses its marker: no
//   empty undo step is left, and the steps before it stay as they were.
// - `take_back` undoes and drops what the step's group recorded (the
//   model refused it, the user cancelled), as an undo would, leaving the
//   redo list and the document's mark as they were before the step.
// - While a step of its own group is open on a history (a drag under way),
//   the user's Undo and Redo wait: `is_open_on` tells the command.
//
// Steps live on the user-interface thread only and nest like scopes; a step
// of a history that goes away (its document closed) ends quietly.

#include <cstdint>

class history_manager;
class event_qvl;

class history_step {
public:
    enum class kind {
        // The step's changes are one undo group (a gesture, an Apply).
        opens_group,
        // The step only keeps the redo list until a change stands; the code
        // inside makes its own groups (a tool's click, a command).
        keeps_redo
    };

    // A step on the active model's history; with no active model it keeps
    // the redo lists of every model all the same, and makes no group.
    explicit history_step(kind k = kind::opens_group);
    // A step on the given history (null: no group).
    history_step(history_manager* history, kind k);
    ~history_step();
    history_step(const history_step&) = delete;
    history_step& operator=(const history_step&) = delete;

    // Ends the step now (the destructor does it otherwise).
    void close();
    // Undoes what the step's group recorded and drops it, leaving the redo
    // list; true when nothing was left to take back or the undo succeeded.
    bool take_back();
    // Whether the step's history holds a change recorded since it opened.
    bool holds_change() const;
    bool is_open() const { return open_; }
    history_manager* history() const { return history_; }

    // Whether a step of its own group is open on the history.
    static bool is_open_on(const history_manager* history);
    // Whether any step is open.
    static bool any_open();

    // Used by history_manager: a change is about to join the history's undo
    // list. True when the step will decide on the redo list; false when no
    // step is open and the redo list is to go now.
    static bool defer_redo_clearing(history_manager* history);
    // Used by history_manager: the history goes; no step may touch it.
    static void forget(const history_manager* history);
    // Used by record_delta_state_event: whether the history's newest group
    // is an open step's, which every further marker joins.
    static bool joins_open_group(const history_manager* history);

private:
    void open(kind k);
    void drop_empty_group();
    // The marker of the group this step belongs to, its own or an outer
    // step's, while the undo list holds it; null otherwise.
    event_qvl* group_marker() const;

    history_manager* history_ = nullptr;
    // The serial (event_qvl::serial) of the group's marker when this step
    // opened the group; 0 when it joined an outer step's group or opens none.
    // A serial, not the address: a marker taken back by a refusal is gone,
    // and a new event may be made where it was.
    std::uint64_t marker_serial_ = 0;
    // Where the history stood when the step opened.
    std::uint64_t position_before_ = 0;
    bool opens_group_ = false;
    bool open_ = false;
};

// While it lives nothing is recorded into any history: work the program
// does on a model for itself, not a step of the user's, which removes what
// it made before it ends (the press-brake tool profile's picture
// dimensions). Undo, Redo, the document's mark and the next save stay as
// they were.
class unrecorded_work {
public:
    unrecorded_work();
    ~unrecorded_work();
    unrecorded_work(const unrecorded_work&) = delete;
    unrecorded_work& operator=(const unrecorded_work&) = delete;

    static bool active();
};
