// The events of moved objects and of the document's top-level bodies: both
// survive a save and a reopen with their values, and the reopened history
// still replays them (the document's list through a fake of the shell's).

#include "model/history/body_list_events.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/history/placement_events.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "../root/model_test_support.h"
#include "../root/fake_document_bodies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace placement_events_tests {

using model_test::active_root;

using DocumentList = model_test::FakeDocumentBodies;

// The model is built and changed in memory, written to text and read back as a second model; from
// there on the checks use the second model's own objects.
TEST(PlacementEvents, SurviveSaveAndOpenAndStillReplay)
{
    services::ScopedMessageRecorder messages;
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
    auto active = std::make_unique<active_root>(root);
    ASSERT_TRUE(api_qvl_create_smpart(root, &part, 1.0, 1.0, "").ok());
    BODY* box = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {4, 3, 2}, box).ok());

    const SPAtransf moved = translate_transf(SPAvector(10, 20, 0));
    // Each change gets its own marker, so the two undos below take them back one at a time.
    record_delta_state_event();
    part->set_Transf(moved);
    // The recorder is handed both values: the identity to go back to and the shift by (10, 20, 0)
    // to repeat.
    record_change_placement_event(part, placement_kind::part_transform, SPAtransf(), moved);
    record_delta_state_event();
    // The box is never attached to the part here, so the event is what carries it into the saved
    // text.
    record_body_list_event(box, 2, true);  // the box left the document's list at place 2

    ENTITY_LIST all;
    ASSERT_TRUE(model_test::restore_text(model_test::save_text(root), 159, all).ok());
    auto* back = model_test::first_of<smpart_manager>(all);
    history_manager* h = back->get_HistoryManager();
    ASSERT_NE(h, nullptr);
    // The newest event is the removal, recorded last.
    auto* erased = dynamic_cast<body_list_event*>(h->get_LastAddedUndoEvent());
    ASSERT_NE(erased, nullptr);
    EXPECT_EQ(erased->get_Place(), 2);
    EXPECT_TRUE(erased->get_Removed());
    auto* kept = dynamic_cast<BODY*>(erased->get_Body());
    ASSERT_NE(kept, nullptr) << "the erased body is saved with its event";
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(kept, faces).ok());
    EXPECT_EQ(faces.count(), 6);
    // From newest to oldest the list runs removal, marker, placement, marker, so two links back
    // from the removal skip its marker.
    auto* move = dynamic_cast<change_placement_event*>(erased->get_OlderEvent()->get_OlderEvent());
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->get_Kind(), placement_kind::part_transform);
    EXPECT_TRUE(move->get_OldValue().identity());
    EXPECT_EQ(move->get_NewValue(), moved);

    DocumentList document;
    document.root = back;
    // This must be in place before the first undo, which puts the body back through the document's
    // list.
    ScopedNeighbour<ShellNeighbour> document_installed{&document};
    active_root reopened(back);
    ASSERT_TRUE(h->undo_last_group());
    // The recorded place is 2 but the fake list starts empty, so the body ends up as its sole
    // entry.
    EXPECT_EQ(document.bodies, std::vector<BODY*>{kept});
    ASSERT_TRUE(h->undo_last_group());
    EXPECT_TRUE(back->get_FirstSMPart()->get_Transf().identity());
    // The group undone last is redone first, so this repeats the move and leaves the box's removal
    // still to redo.
    ASSERT_TRUE(h->redo_last_group());
    EXPECT_EQ(back->get_FirstSMPart()->get_Transf(), moved);
}

}  // namespace placement_events_tests
