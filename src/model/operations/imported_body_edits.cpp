/*
 * Applies an edit to an imported body by swapping in an edited copy, so the original stays
 * untouched for the history. Both public edits hand edit_as_copy a callable that changes the copy
 * and reports success. The history is written only after the copy stands in the document's list.
 */
#include "model/operations/imported_body_edits.h"

#include "model/history/event_recorders.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/operations/body_cleanup.h"
#include "model/operations/face_splitting.h"
#include "model/root/active_smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/topology_walk.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <functional>

namespace {

// Runs the edit on a copy of the body; when it succeeds the copy takes the
// body's place in the document, and the step records both moves.
bool edit_as_copy(BODY* body, const std::function<bool(BODY* copy)>& edit)
{
    smpart_manager* root = get_active_smpart_manager();
    BODY* copy = nullptr;
    if (root == nullptr || body == nullptr || !api_copy_body(body, copy).ok() || copy == nullptr)
        return false;
    // The edit runs before the document is touched, so a refusal only has the copy to delete.
    if (!edit(copy)) {
        (void)api_del_entity(copy);
        return false;
    }
    ShellNeighbour& shell = shell_neighbour();
    const int place = shell.remove_top_level_body(root, body);
    if (place < 0) {
        (void)api_del_entity(copy);
        return false;
    }
    // If the copy cannot go in, the original returns to the slot it left before the copy is
    // deleted.
    if (!shell.insert_top_level_body(root, copy, place)) {
        (void)shell.insert_top_level_body(root, body, place);
        (void)api_del_entity(copy);
        return false;
    }
    record_delta_state_event();
    // Both events carry the same place: an original taken from slot 2 is recorded as leaving 2 and
    // its copy as entering 2.
    record_body_list_event(body, place, true);
    record_body_list_event(copy, place, false);
    return true;
}

}  // namespace

bool merge_imported_body_faces(BODY* body)
{
    return edit_as_copy(body, [](BODY* copy) { return merge_body_faces(copy, false); });
}

bool split_imported_body_face(FACE* face, const SPAposition& start, const SPAposition& end)
{
    BODY* body = owning_body(face);
    ENTITY_LIST faces;
    if (body == nullptr || !api_get_faces(body, faces).ok())
        return false;
    // The face pointer belongs to the original body, so its position in the list is what finds its
    // counterpart in the copy.
    const int index = faces.lookup(face);
    if (index < 0)
        return false;
    return edit_as_copy(body, [&](BODY* copy) {
        // The copy lists its faces in the body's order.
        ENTITY_LIST copied;
        if (!api_get_faces(copy, copied).ok() || copied.count() != faces.count())
            return false;
        return split_face_along_line(static_cast<FACE*>(copied[index]), start, end, false);
    });
}
