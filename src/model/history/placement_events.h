#pragma once

#include "model/framework/model_links.h"
#include "model/framework/model_record.h"
#include "model/history/event_qvl.h"
#include "platform/kernel/math/spa_transf.h"

// A move or rotation of a whole object: a part's transform (the flat
// pattern's placement), a part's applied transform (the solid's placement)
// or a loose body's own transform. Undo and redo put the old or the new
// transform in place and let the object's bodies take it, exactly as the
// move did, so a drag or a typed move is undone as one change however many
// steps it went through.
//
// Record after event_qvl's: object (pointer), which transform (integer, the
// placement_kind), old and new transform.
enum class placement_kind : int {
    part_transform = 0,
    part_applied_transform = 1,
    body_transform = 2,
};

class change_placement_event : public event_qvl {
    KERNEL_ENTITY_DECL(change_placement_event, event_qvl)
public:
    change_placement_event() = default;
    change_placement_event(history_manager* m, ENTITY* object, placement_kind kind, const SPAtransf& old_value,
                           const SPAtransf& new_value);

    bool undo() override { return put(old_); }
    bool redo() override { return put(new_); }

    ENTITY* get_Object() const { return object_; }
    placement_kind get_Kind() const { return static_cast<placement_kind>(kind_); }
    const SPAtransf& get_OldValue() const { return old_; }
    const SPAtransf& get_NewValue() const { return new_; }

private:
    bool put(const SPAtransf& t);

    ENTITY* object_ = nullptr;
    int kind_ = 0;
    SPAtransf old_;
    SPAtransf new_;

    static auto own_links()
    {
        return link_table<change_placement_event>(model_link(&change_placement_event::object_, "get_Object"));
    }
    static auto own_fields()
    {
        using C = change_placement_event;
        return model_record<C>(record_link(&C::object_), record_int(&C::kind_, "get_Kind"), record_transf(&C::old_),
                               record_transf(&C::new_));
    }
};

bool is_change_placement_event(const ENTITY* e);

// Puts t in place on the object as the move tools do: a part stores it and
// re-places its flat pattern (bend lines included) or its solid; a body's
// own transform is replaced (the geometry is not moved). False when the
// object does not fit the kind.
bool place_object(ENTITY* object, placement_kind kind, const SPAtransf& t);
// The transform of that kind the object has now (the identity for a body
// without one).
SPAtransf object_placement(const ENTITY* object, placement_kind kind);
