/*
 * Puts a stored transform on a part or a loose body and reads the present one back, so that a move
 * can be undone and redone. An event hands its old or new transform through put to place_object,
 * which picks the setters by placement_kind; object_placement reads from the same three places. A
 * refused placement comes back as false and leaves the status text alone.
 */
#include "model/history/placement_events.h"

#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/transform.h"
#include "platform/services/messages.h"

KERNEL_ENTITY_DEF_RECORD(change_placement_event, "change_placement_event")

change_placement_event::change_placement_event(history_manager* m, ENTITY* object, placement_kind kind,
                                               const SPAtransf& old_value, const SPAtransf& new_value)
    : event_qvl(m), object_(object), kind_(static_cast<int>(kind)), old_(old_value), new_(new_value)
{}

bool change_placement_event::put(const SPAtransf& t)
{
    if (!place_object(object_, get_Kind(), t))
        return false;
    // The address tells the direction: undo passes old_ itself and redo new_, so a copy of the old
    // transform would be announced as a redo.
    services::set_status_text(&t == &old_ ? "Undo: Move Object" : "Redo: Move Object");
    return true;
}

bool is_change_placement_event(const ENTITY* e) { return is_type<change_placement_event>(e); }

bool place_object(ENTITY* object, placement_kind kind, const SPAtransf& t)
{
    if (object == nullptr)
        return false;
    if (kind == placement_kind::body_transform) {
        if (!is_BODY(object))
            return false;
        auto* body = static_cast<BODY*>(object);
        // An identity is stored as no TRANSFORM at all, which object_placement reads back as the
        // identity; a failure inside the kernel call makes the result false.
        return api_run([&] { body->set_transform(t.identity() ? nullptr : new TRANSFORM(t)); }).ok();
    }
    if (!is_smpart(object))
        return false;
    auto* part = static_cast<smpart*>(object);
    if (kind == placement_kind::part_applied_transform) {
        part->set_AppliedTransf(t);
        part->apply_Transf(t);
    } else {
        part->set_Transf(t);
        part->apply_Transform(t, true);
    }
    return true;
}

SPAtransf object_placement(const ENTITY* object, placement_kind kind)
{
    if (kind == placement_kind::body_transform) {
        const TRANSFORM* own = is_BODY(object) ? static_cast<const BODY*>(object)->transform() : nullptr;
        return own != nullptr ? own->transform() : SPAtransf();
    }
    if (!is_smpart(object))
        return SPAtransf();
    const auto* part = static_cast<const smpart*>(object);
    return kind == placement_kind::part_applied_transform ? part->get_AppliedTransf() : part->get_Transf();
}
