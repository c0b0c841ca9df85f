/*
 * Exercises the ring of saved pipe states by comparing the document's text before a save with its
 * text after the matching undo. A save writes the active document's pipes to the next slot's file,
 * and an undo steps back one slot and puts that state in the document. The tests change the pipes
 * between saving and undoing, so a restore that did nothing would show. They also follow the next
 * and oldest slot numbers, which together tell how many states are left.
 */
#include "pipe_test_document.h"

#include "pipes/pipe_create_operations.h"
#include "pipes/pipe_entities.h"
#include "pipes/ring/pipe_undo_ring.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pipes {
namespace {

// A pipe of `segments` blocks with its own thickness, handed to the document
// as a builder hands it.
pipe* add_pipe(int segments, double thickness)
{
    pipe* made = nullptr;
    EXPECT_TRUE(api_qvl_create_pipe(&made).ok());
    for (int i = 0; i < segments; ++i) {
        BODY* block = nullptr;
        // Blocks are 2 long at a pitch of 3, so they stay 1 apart: the second runs from x = 3 to
        // 5. The thickness also shifts them in y.
        EXPECT_TRUE(api_solid_block(SPAposition(3.0 * i, thickness, 0), SPAposition(3.0 * i + 2, thickness + 1, 1),
                                    block)
                        .ok());
        pipe_segment* segment = nullptr;
        EXPECT_TRUE(api_qvl_create_pipe_segment(made, block, &segment).ok());
    }
    made->set_Thickness(thickness);
    made->set_ThickenSide(thicken_sides::both_sides);
    pipe_document_neighbour().add_to_active_part(made);
    made->on_created(1);
    return made;
}

// The saved text without its second line, which holds the save date.
std::string pipes_text()
{
    std::string text;
    EXPECT_TRUE(save_pipes_to_text(active_document_pipes(), text));
    const auto first = text.find('\n');
    const auto second = text.find('\n', first + 1);
    // Keeps the second line break but not the first, so "a\nb\nc" becomes "a\nc". The text must
    // hold two line breaks, since substr throws on a start of npos.
    return text.substr(0, first) + text.substr(second);
}

// GoogleTest builds a new fixture for each test, so no pipes, messages or slot files carry over
// from one test to the next.
struct RingTest : ::testing::Test {
    pipes_test::RecordingPipeDocument document;
    services::ScopedMessageRecorder messages;
    PrivateTempFolder folder{"pipe-ring-test-"};
};

TEST_F(RingTest, AThreeSlotRingKeepsTwoStatesAndThenHasNothingToUndo)
{
    ASSERT_FALSE(folder.path().empty());
    PipeUndoRing ring(3, folder.path());
    add_pipe(1, 1.0);
    struct Step {
        int next, oldest;
    };
    // One slot stays free, so that next equal to oldest can mean empty. The third save wraps next
    // from 2 to 0, which pushes oldest on to 1.
    const Step after_save[] = {{1, 0}, {2, 0}, {0, 1}};
    std::vector<std::string> saved;
    for (int k = 0; k < 3; ++k) {
        // Taken before the save, so saved[k] is the text of slot k, with k + 1 pipes.
        saved.push_back(pipes_text());
        ASSERT_TRUE(ring.save());
        EXPECT_TRUE(std::filesystem::exists(folder.path() / ("undo_" + std::to_string(k) + ".sab")));
        EXPECT_EQ(ring.next_slot(), after_save[k].next);
        EXPECT_EQ(ring.oldest_slot(), after_save[k].oldest);
        EXPECT_EQ(messages->status_text(), "UNDO STATE SAVED");
        add_pipe(k + 1, 2.0 + k);
    }
    ASSERT_EQ(active_document_pipes().size(), 4u);

    ASSERT_TRUE(ring.undo());  // slot 2: three pipes
    EXPECT_EQ(ring.next_slot(), 2);
    EXPECT_EQ(active_document_pipes().size(), 3u);
    EXPECT_EQ(pipes_text(), saved[2]);
    EXPECT_EQ(messages->status_text(), "PIPE UNDO");
    ASSERT_TRUE(ring.undo());  // slot 1: two pipes
    EXPECT_EQ(ring.next_slot(), 1);
    EXPECT_EQ(pipes_text(), saved[1]);

    EXPECT_EQ(messages->message_box_count(), 0u);
    // Next and oldest are now both 1. The one-pipe state of slot 0 was given up by the third save,
    // so the two pipes stay.
    EXPECT_FALSE(ring.undo());
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes()[0].text, "Nothing to Undo");
    EXPECT_EQ(active_document_pipes().size(), 2u);
}

// A save taken back (the trim it was made for was refused) leaves the ring
// as before it: in a full three-slot ring the state it pushed out is the
// oldest again, and the undos read the two states saved before.
TEST_F(RingTest, AWithdrawnSaveGivesItsSlotBackAndKeepsThePushedOutState)
{
    PipeUndoRing ring(3, folder.path());
    add_pipe(1, 1.0);
    std::vector<std::string> saved;
    for (int k = 0; k < 2; ++k) {
        saved.push_back(pipes_text());
        ASSERT_TRUE(ring.save());
        add_pipe(k + 1, 2.0 + k);
    }
    ASSERT_EQ(ring.next_slot(), 2);
    ASSERT_EQ(ring.oldest_slot(), 0);
    ASSERT_TRUE(ring.save());  // into slot 2, pushing slot 0's state out
    ASSERT_EQ(ring.oldest_slot(), 1);

    // Next goes back from 0 to 2 and oldest from 1 to 0, and the slot's file is deleted.
    EXPECT_TRUE(ring.withdraw_last_save());
    EXPECT_EQ(ring.next_slot(), 2);
    EXPECT_EQ(ring.oldest_slot(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "undo_2.sab"));
    // Only the latest save can be taken back, and only once.
    EXPECT_FALSE(ring.withdraw_last_save());

    ASSERT_TRUE(ring.undo());  // slot 1
    EXPECT_EQ(pipes_text(), saved[1]);
    EXPECT_FALSE(ring.withdraw_last_save());  // an undo is no save to take back
    ASSERT_TRUE(ring.undo());  // slot 0, kept again
    EXPECT_EQ(pipes_text(), saved[0]);
    EXPECT_FALSE(ring.can_undo());
    EXPECT_EQ(messages->message_box_count(), 0u);
}

TEST_F(RingTest, AnUndoAfterASaveRestoresThePipesWithTheirChainsExactly)
{
    PipeUndoRing ring(16, folder.path());
    add_pipe(3, 2.5);
    add_pipe(1, 4.0);
    const std::string before = pipes_text();
    ASSERT_TRUE(ring.save());
    // What a trim does: a pipe goes, another comes.
    pipe* first = active_document_pipes().front();
    // The bodies are reached through the pipe, so they leave the part before the pipe is erased.
    for (ENTITY* body : first->get_Bodies())
        document.remove_from_active_part(body);
    document.remove_from_active_part(first);
    first->erase();
    add_pipe(2, 7.0);
    // Without a real change here, the equality after the undo would prove nothing.
    ASSERT_NE(pipes_text(), before);

    ASSERT_TRUE(ring.undo());
    EXPECT_EQ(pipes_text(), before);
    const std::vector<pipe*> back = active_document_pipes();
    ASSERT_EQ(back.size(), 2u);
    int chain = 0;
    for (pipe_segment* s = back[0]->get_FirstSegment(); s != nullptr; s = s->get_NextSegment())
        ++chain;
    EXPECT_EQ(chain, 3);
    // Three segments and 2.5 mark the pipe made first, so the order of the pipes is kept too.
    EXPECT_EQ(back[0]->get_Thickness(), 2.5);
    EXPECT_EQ(back[0]->get_ThickenSide(), thicken_sides::both_sides);
    EXPECT_FALSE(ring.can_undo());
}

TEST_F(RingTest, AnUnwritableFolderReportsTheFailedSaveAndLeavesRingAndPipes)
{
    // This subfolder is never created, so the slot file cannot be opened for writing.
    PipeUndoRing ring(16, folder.path() / "no such folder");
    pipe* only = add_pipe(2, 3.0);
    const std::string before = pipes_text();
    EXPECT_FALSE(ring.save());
    EXPECT_EQ(messages->message_box_count(), 1u);
    EXPECT_NE(messages->status_text(), "UNDO STATE SAVED");
    EXPECT_EQ(ring.next_slot(), 0);
    EXPECT_EQ(ring.oldest_slot(), 0);
    // Compares pointers: the same pipe object must remain, not an equal one read back.
    EXPECT_EQ(active_document_pipes(), std::vector<pipe*>{only});
    EXPECT_EQ(pipes_text(), before);
}

// A slot changed, cut short or removed after it was written is not this
// ring's state: it is refused and the pipes stay.
TEST_F(RingTest, ASlotNotAsWrittenIsRefusedAndThePipesStay)
{
    enum class Damage { replaced, truncated, removed };
    for (Damage damage : {Damage::replaced, Damage::truncated, Damage::removed}) {
        // A new ring starts at slot 0 in each pass, while the pipes of earlier passes stay in the
        // document.
        PipeUndoRing ring(4, folder.path());
        add_pipe(1, 1.5);
        ASSERT_TRUE(ring.save());
        const std::filesystem::path slot = ring.slot_path(0);
        const auto length = std::filesystem::file_size(slot);
        if (damage == Damage::replaced)
            std::ofstream(slot, std::ios::binary | std::ios::trunc) << "2400 0 0 0\nEnd-of-ACIS-data\n";
        else if (damage == Damage::truncated)
            std::filesystem::resize_file(slot, length / 2);
        else
            std::filesystem::remove(slot);
        const std::vector<pipe*> kept = active_document_pipes();
        const std::string before = pipes_text();
        // Drops the box left by the previous pass, so the count below belongs to this undo alone.
        messages->clear();
        EXPECT_FALSE(ring.undo());
        EXPECT_EQ(messages->message_box_count(), 1u);
        EXPECT_EQ(active_document_pipes(), kept);
        EXPECT_EQ(pipes_text(), before);
    }
}

TEST(PipeUndoRingFolder, TheOwnFolderIsPrivateAndGoesWithTheRing)
{
    // Declared outside the block so that the path outlives the ring, whose destructor removes the
    // folder.
    std::filesystem::path made;
    {
        PipeUndoRing ring;
        made = ring.folder();
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(ring.size(), 16);
        const auto perms = std::filesystem::status(made).permissions();
        // The mask keeps just the read, write and execute bits, which must be 0700: nothing for
        // group or others.
        EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

}  // namespace
}  // namespace pipes
