#pragma once

#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/history/event_qvl.h"

// A body leaving or joining the top-level bodies saved beside the model
// root (a document's imported bodies). That list belongs to the document,
// so undo and redo reach it through the shell's seam with the root of this
// event's history. While the body is out of the list the event is its only
// holder: destroying the event then deletes the body, so nothing is left
// without an owner.
//
// Record after event_qvl's: body (pointer), place in the list (integer),
// removed (flag: 1 the body left the list, 0 it joined).
class body_list_event : public event_qvl {
    KERNEL_ENTITY_DECL(body_list_event, event_qvl)
public:
    body_list_event() = default;
    body_list_event(history_manager* m, ENTITY* body, int place, bool removed);

    bool undo() override { return replay(!removed_); }
    bool redo() override { return replay(removed_); }
    void lose() override;

    ENTITY* get_Body() const { return body_; }
    int get_Place() const { return place_; }
    bool get_Removed() const { return removed_; }

private:
    // Takes the body out of the list (remove) or puts it back at its place.
    bool replay(bool remove);
    // The body is out of the list while this event is where it stands now.
    bool holds_body() const;

    ENTITY* body_ = nullptr;
    int place_ = 0;
    bool removed_ = true;

    static auto own_links() { return link_table<body_list_event>(model_link(&body_list_event::body_, "get_Body")); }
    static auto own_fields()
    {
        return model_record<body_list_event>(record_link(&body_list_event::body_),
                                             record_int(&body_list_event::place_, "get_Place"),
                                             record_flag(&body_list_event::removed_));
    }
};

bool is_body_list_event(const ENTITY* e);
