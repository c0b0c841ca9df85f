// Erasing an imported body with the erase tool: the body leaves its
// document in one undo step, undo puts the very same body back at its place
// with its saved text unchanged, redo takes it out again. The document's
// list of bodies is a fake of the shell's, keyed by the model root.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/history/body_list_events.h"
#include "model/history/history_manager.h"
#include "model/neighbours/shell_neighbour.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/neighbour_slot.h"
#include "tool_harness.h"
#include "tools/erase_tool.h"
#include "../model/root/fake_document_bodies.h"

namespace {

using DocumentBodies = model_test::FakeDocumentBodies;

// Three blocks stand in a fake document list, and the erase tool is clicked on the middle one with
// the user's answer queued beforehand. The outcome is read from the list's order, the undo markers
// and the saved text of the body or model. The list holds plain pointers, so comparing it shows
// whether undo returned the same body and not a copy. Bodies on the list are deleted by the
// fixture at the end; one left off it has to be dealt with by the test.
std::string body_text(BODY* body)
{
    ENTITY_LIST list;
    list.add(body);
    std::string text;
    EXPECT_TRUE(api_save_entity_list_to_text(list, text).ok());
    // The header's second line holds the save date.
    const std::size_t first_end = text.find('\n');
    // Removes the second line together with its line break, as two saves could differ there. With
    // breaks at 10 and 30 it erases 20 characters from position 11, which is up to and including
    // the second break.
    text.erase(first_end + 1, text.find('\n', first_end + 1) - first_end);
    return text;
}

class EraseImportedBody : public ::testing::Test {
protected:
    EraseImportedBody()
    {
        auto erase = std::make_unique<vm_qvl_erase_tool>();
        eraser = erase.get();
        harness.tools().add_tool(tool_erase, std::move(erase));
        EXPECT_TRUE(api_solid_block({0, 0, 0}, {40, 30, 20}, first).ok());
        EXPECT_TRUE(api_solid_block({60, 0, 0}, {90, 30, 10}, box).ok());
        EXPECT_TRUE(harness.show_body(box));
        document.root = harness.root();
        // The box is put between the other two, so an undo that added it at the front or the back
        // would show as a wrong order.
        document.bodies = {first, box, last_body()};
    }
    // Deletes what the list holds at that moment. This runs before the members are destroyed, so
    // the harness and its model still exist.
    ~EraseImportedBody() override
    {
        for (BODY* body : document.bodies)
            (void)api_del_entity(body);
    }
    // Makes the third block and also stores it in `last`, so the tests can name it when they
    // compare the list.
    BODY* last_body()
    {
        BODY* made = nullptr;
        EXPECT_TRUE(api_solid_block({0, 50, 0}, {10, 60, 10}, made).ok());
        last = made;
        return made;
    }
    // Picks in the view land on faces, so the tests hand the tool a face and leave it to find the
    // body. If no face is found the result is null.
    FACE* a_face_of_box() const
    {
        ENTITY_LIST faces;
        EXPECT_TRUE(api_get_faces(box, faces).ok());
        return faces.count() > 0 ? static_cast<FACE*>(faces[0]) : nullptr;
    }

    tool_harness::ToolHarness harness;
    DocumentBodies document;
    ScopedNeighbour<ShellNeighbour> document_installed{&document};
    vm_qvl_erase_tool* eraser = nullptr;
    BODY* first = nullptr;
    BODY* box = nullptr;
    BODY* last = nullptr;
};

TEST_F(EraseImportedBody, ErasesInOneUndoStepAndUndoPutsTheSameBodyBackAtItsPlace)
{
    harness.tools().ActivateTool(tool_erase, true);
    // Saved before anything happens to the box, to compare with the text after the undo.
    const std::string saved_box = body_text(box);
    const int markers = harness.undo_markers();

    // Cancel keeps everything.
    harness.tools().set_PickedEntity(a_face_of_box());
    // The answer has to be queued before the click, because the tool asks its question while it
    // handles the click.
    harness.messages().queue_answer(services::MessageResult::cancel);
    EXPECT_TRUE(eraser->OnClick(harness.pixel_of(75, 15)));
    EXPECT_EQ(document.bodies, (std::vector<BODY*>{first, box, last}));
    EXPECT_EQ(harness.undo_markers(), markers);

    // The face is set again for the second attempt, so the test doesn't depend on what the
    // cancelled click left picked.
    harness.tools().set_PickedEntity(a_face_of_box());
    harness.messages().queue_answer(services::MessageResult::ok);
    EXPECT_TRUE(eraser->OnClick(harness.pixel_of(75, 15)));
    EXPECT_EQ(harness.message_box_texts().back(), "Are you sure to Erase this imported body?");
    EXPECT_EQ(document.bodies, (std::vector<BODY*>{first, last}));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_TRUE(is_body_list_event(harness.history()->get_LastAddedUndoEvent()));
    // Erasing takes the body off the list without destroying it; the undo step needs it alive to
    // put it back.
    EXPECT_FALSE(box->is_lost());
    // The model's text after the first erase is what the redo has to reproduce.
    const std::string erased = harness.model_text();

    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(document.bodies, (std::vector<BODY*>{first, box, last}));
    EXPECT_EQ(body_text(box), saved_box);
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(document.bodies, (std::vector<BODY*>{first, last}));
    EXPECT_EQ(harness.model_text(), erased);
    // This last undo also puts the box back on the list, so the fixture deletes it with the
    // others.
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(document.bodies, (std::vector<BODY*>{first, box, last}));
}

TEST_F(EraseImportedBody, ABodyTheDocumentDoesNotListIsNotErasedAndRecordsNothing)
{
    // The box is still on view and can be picked, but the document no longer knows it.
    document.bodies = {first, last};
    const int markers = harness.undo_markers();
    harness.tools().set_PickedEntity(a_face_of_box());
    harness.messages().queue_answer(services::MessageResult::ok);
    // The click counts as handled even though nothing is erased.
    EXPECT_TRUE(eraser->OnClick(harness.pixel_of(75, 15)));
    EXPECT_EQ(harness.undo_markers(), markers);
    // The box must have survived, and as it is not on the list the test deletes it itself.
    EXPECT_FALSE(box->is_lost());
    (void)api_del_entity(box);
}

}  // namespace
