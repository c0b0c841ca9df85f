#include "model/operations/object_moves.h"

#include "model/history/event_recorders.h"
#include "model/history/placement_events.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/part/smpart.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/topology/body.h"

namespace {

// A part's features follow its placement only through a regeneration; the
// same one undo and redo run, so every state the history reaches is the one
// the move left.
void regenerate_moved(ENTITY* object)
{
    if (!is_smpart(object))
        return;
    if (smpart_manager* root = static_cast<smpart*>(object)->get_SMPartManager())
        root->regenerate(nullptr);
}

}  // namespace

bool erase_top_level_body(BODY* body)
{
    smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr || body == nullptr)
        return false;
    const int place = shell_neighbour().remove_top_level_body(root, body);
    if (place < 0)
        return false;
    record_delta_state_event();
    record_body_list_event(body, place, true);
    return true;
}

bool move_object(ENTITY* object, placement_kind kind, const SPAtransf& t)
{
    const SPAtransf before = object_placement(object, kind);
    if (!place_object(object, kind, t))
        return false;
    record_delta_state_event();
    record_change_placement_event(object, kind, before, t);
    regenerate_moved(object);
    return true;
}

void record_object_moved(ENTITY* object, placement_kind kind, const SPAtransf& before, const SPAtransf& after)
{
    if (object == nullptr)
        return;
    // A drag that ends where it began records nothing; its preview placed
    // the part's solid on the way, and the regeneration puts it back where
    // the placement says, as it does after a move that is recorded.
    if (before != after)
        record_change_placement_event(object, kind, before, after);
    regenerate_moved(object);
}
