// Erasing a pipe with the erase tool: a click on the body of any of its
// segments asks as for an imported body and erases the whole pipe; the
// pipes' own undo ring, not the model's history, brings it back exactly.

#include "pipe_test_document.h"
#include "tool_harness.h"

#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_entities.h"
#include "pipes/ring/pipe_undo_ring.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"
#include "model/neighbours/shell_neighbour.h"
#include "platform/services/neighbour_slot.h"
#include "tools/erase_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A pipe of `segments` blocks side by side, handed to the document as a
// builder hands it.
pipes::pipe* add_pipe(int segments, double y)
{
    pipes::pipe* made = nullptr;
    EXPECT_TRUE(pipes::api_qvl_create_pipe(&made).ok());
    for (int i = 0; i < segments; ++i) {
        BODY* block = nullptr;
        EXPECT_TRUE(api_solid_block(SPAposition(3.0 * i, y, 0), SPAposition(3.0 * i + 2, y + 1, 1), block).ok());
        pipes::pipe_segment* segment = nullptr;
        EXPECT_TRUE(pipes::api_qvl_create_pipe_segment(made, block, &segment).ok());
    }
    made->set_Thickness(1.0);
    pipes::pipe_document_neighbour().add_to_active_part(made);
    made->on_created(1);
    return made;
}

ENTITY* a_face_of_segment(pipes::pipe* p, int index)
{
    pipes::pipe_segment* segment = p->get_FirstSegment();
    for (int i = 0; i < index && segment != nullptr; ++i)
        segment = segment->get_NextSegment();
    ENTITY_LIST faces;
    EXPECT_NE(segment, nullptr);
    if (segment == nullptr || !api_get_faces(segment->get_Body(), faces).ok() || faces.count() == 0)
        return nullptr;
    return faces[0];
}

// The saved text without its second line, which holds the save date.
std::string pipes_text()
{
    std::string text;
    EXPECT_TRUE(pipes::save_pipes_to_text(pipes::active_document_pipes(), text));
    const auto first = text.find('\n');
    const auto second = text.find('\n', first + 1);
    return text.substr(0, first) + text.substr(second);
}

// What the windows were told to light.
struct LitBodies : ShellNeighbour {
    std::vector<ENTITY*> lit;
    bool highlight_entities(const ENTITY_LIST& entities, bool on) override
    {
        for (ENTITY* e : entities) {
            if (on)
                lit.push_back(e);
            else
                std::erase(lit, e);
        }
        return true;
    }
};

class ErasePipe : public ::testing::Test {
protected:
    ErasePipe()
    {
        auto erase = std::make_unique<vm_qvl_erase_tool>();
        eraser = erase.get();
        eraser->set_pipe_undo_ring(&ring);
        harness.tools().add_tool(tool_erase, std::move(erase));
        harness.tools().ActivateTool(tool_erase, true);
    }

    tool_harness::ToolHarness harness;
    pipes_test::RecordingPipeDocument document;
    pipes::PipeUndoRing ring{4};
    vm_qvl_erase_tool* eraser = nullptr;
    pipes::pipe* kept = add_pipe(1, 10.0);
    pipes::pipe* doomed = add_pipe(3, 0.0);
    LitBodies windows;
    ScopedNeighbour<ShellNeighbour> windows_installed{&windows};
};

// Hovering one segment's body lights every body of its pipe, as the erase
// takes the whole pipe; moving off darkens them again.
TEST_F(ErasePipe, HoveringASegmentLightsTheWholePipe)
{
    harness.tools().set_PickedEntity(a_face_of_segment(doomed, 2));
    EXPECT_FALSE(eraser->OnMouseMove(harness.pixel_of(7, 0)));
    const ENTITY_LIST bodies = doomed->get_Bodies();
    ASSERT_EQ(bodies.count(), 3);
    EXPECT_EQ(windows.lit.size(), 3u);
    for (ENTITY* body : bodies)
        EXPECT_NE(std::find(windows.lit.begin(), windows.lit.end(), body), windows.lit.end());
    harness.tools().set_PickedEntity(nullptr);
    eraser->OnMouseMove(harness.pixel_of(50, 50));
    EXPECT_TRUE(windows.lit.empty());
}

TEST_F(ErasePipe, ASegmentsBodyErasesTheWholePipeAndTheRingBringsItBackExactly)
{
    const std::string before = pipes_text();
    const int markers = harness.undo_markers();

    // Cancel keeps the pipe and saves nothing.
    harness.tools().set_PickedEntity(a_face_of_segment(doomed, 1));
    harness.messages().queue_answer(services::MessageResult::cancel);
    EXPECT_TRUE(eraser->OnClick(harness.pixel_of(4, 0)));
    EXPECT_EQ(harness.message_box_texts().back(), "Are you sure to Erase this imported body?");
    EXPECT_EQ(pipes::active_document_pipes().size(), 2u);
    EXPECT_FALSE(ring.can_undo());

    harness.tools().set_PickedEntity(a_face_of_segment(doomed, 1));
    harness.messages().queue_answer(services::MessageResult::ok);
    EXPECT_TRUE(eraser->OnClick(harness.pixel_of(4, 0)));
    ASSERT_EQ(pipes::active_document_pipes().size(), 1u);
    EXPECT_EQ(pipes::active_document_pipes().front(), kept);
    // Only the kept pipe and its one body are left in the document.
    EXPECT_EQ(document.added.size(), 2u);
    for (ENTITY* e : document.added)
        EXPECT_TRUE(e == kept || pipes::pipe_of_body(e) == kept);
    EXPECT_EQ(document.rebuilds, 1);
    EXPECT_TRUE(ring.can_undo());
    // The model's history is not the pipes' undo.
    EXPECT_EQ(harness.undo_markers(), markers);

    ASSERT_TRUE(ring.undo());
    EXPECT_EQ(pipes::active_document_pipes().size(), 2u);
    EXPECT_EQ(pipes_text(), before);
    EXPECT_FALSE(ring.can_undo());
}

// With no slot to save into, the erase could not be undone: the pipe stays.
TEST_F(ErasePipe, APipeIsKeptWhenItsStateCannotBeSaved)
{
    pipes::PipeUndoRing unwritable(4, "/nonexistent-folder/for/erase-test");
    eraser->set_pipe_undo_ring(&unwritable);
    const std::string before = pipes_text();
    harness.tools().set_PickedEntity(a_face_of_segment(doomed, 0));
    harness.messages().queue_answer(services::MessageResult::ok);
    EXPECT_TRUE(eraser->OnClick(harness.pixel_of(1, 0)));
    EXPECT_EQ(harness.message_box_texts().back().rfind("The pipes could not be saved for undo in", 0), 0u);
    EXPECT_EQ(pipes::active_document_pipes().size(), 2u);
    EXPECT_EQ(pipes_text(), before);
    EXPECT_EQ(document.rebuilds, 0);
}

}  // namespace
