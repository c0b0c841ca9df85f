// Merging and splitting the faces of an imported body, each one undo step:
// the edited copy takes the body's place in its document (a fake of the
// shell's list, keyed by the model root) and undo puts the very same body
// back. The merge is driven through the body pick tool: hover, click.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model/neighbours/shell_neighbour.h"
#include "model/operations/face_splitting.h"
#include "model/operations/imported_body_edits.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/neighbour_slot.h"
#include "imported_box_document.h"
#include "tool_harness.h"
#include "tools/body_pick_tool.h"

namespace imported_body_edits_tests {

using imported_box::face_count;

// The box's faces at z = 20 (its top).
std::vector<FACE*> top_faces(BODY* body) { return imported_box::faces_at_height(body, 20.0); }

// Every test starts from a document whose list holds one 40 x 30 x 20 box, and checks an edit by
// body pointers and face counts. An edit leaves the box itself alone and lists a changed copy, so
// comparing pointers tells the copy from the original, and the box's own face count shows it was
// not touched.
class ImportedBodyEdits : public ::testing::Test {
protected:
    ImportedBodyEdits()
    {
        // The raw pointer is taken before the move, because the local unique_ptr is empty
        // afterwards; the tests need it to ask for the hovered body.
        auto picker = std::make_unique<vm_qvl_body_pick_tool>();
        tool = picker.get();
        harness.tools().add_tool(tool_body_pick, std::move(picker));
    }

    // Declared first because the document below is built from the harness's root; members are
    // destroyed in reverse, so the harness also outlives it.
    tool_harness::ToolHarness harness;
    imported_box::ImportedBoxDocument imported{harness};
    imported_box::DocumentList& document = imported.document;
    // A copy of the pointer, so it still names the original body after an edit has changed the
    // list.
    BODY* box = imported.box;
    vm_qvl_body_pick_tool* tool = nullptr;
};

TEST_F(ImportedBodyEdits, SplittingTheTopGivesTwoFacesWhoseAreasSumToTheOldInOneUndoStep)
{
    const std::vector<FACE*> top = top_faces(box);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_NEAR(face_area(top[0]), 1200.0, 1e-6);
    const int markers = harness.undo_markers();
    // The line x = 10 crosses the whole top from y = 0 to y = 30, giving pieces of 10 x 30 = 300
    // and 30 x 30 = 900, together the 1200 measured above.
    ASSERT_TRUE(split_imported_body_face(top[0], {10, 0, 20}, {10, 30, 20}));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_EQ(document.bodies.size(), 1u);
    BODY* split = document.bodies[0];
    EXPECT_NE(split, box);
    EXPECT_EQ(face_count(split), 7);
    std::vector<double> areas;
    for (FACE* f : top_faces(split))
        areas.push_back(face_area(f));
    // Sorted so that the checks don't depend on the order in which the faces are listed.
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], 300.0, 1e-6);
    EXPECT_NEAR(areas[1], 900.0, 1e-6);

    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(document.bodies, std::vector<BODY*>{box});
    EXPECT_EQ(face_count(box), 6);
    ASSERT_TRUE(harness.redo());
    // Redo brings back the very copy the edit made, not a newly built one.
    EXPECT_EQ(document.bodies, std::vector<BODY*>{split});
}

TEST_F(ImportedBodyEdits, EqualSplitPointsAreRefusedAndRecordNothing)
{
    const int markers = harness.undo_markers();
    // Two equal points give no direction to split along.
    EXPECT_FALSE(split_imported_body_face(top_faces(box)[0], {10, 0, 20}, {10, 0, 20}));
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(document.bodies, std::vector<BODY*>{box});
}

TEST_F(ImportedBodyEdits, TheBodyPickToolMergesABoxWithItsTopSplitBackToSixFaces)
{
    // Splits the box in place as preparation: the box itself then has seven faces. The marker
    // count is read only later, so this is no part of the step under test.
    ASSERT_TRUE(split_face_along_line(top_faces(box)[0], {10, 0, 20}, {10, 30, 20}, false));
    ASSERT_EQ(face_count(box), 7);
    ASSERT_TRUE(harness.show_body(box));
    harness.tools().ActivateTool(tool_body_pick, true);
    // The point lies on the larger top piece (x from 10 to 40), clear of the split line. Asking
    // for the prompt also hovers there, which sets the tool's hovered body.
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(25, 15, 20)), "Select BODY");
    EXPECT_EQ(tool->hovered_body(), box);
    const int markers = harness.undo_markers();
    harness.click(harness.pixel_of(25, 15, 20));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_EQ(document.bodies.size(), 1u);
    BODY* merged = document.bodies[0];
    EXPECT_NE(merged, box);
    EXPECT_EQ(face_count(merged), 6);
    // The box has left the document, so the tool must no longer hold it as hovered.
    EXPECT_EQ(tool->hovered_body(), nullptr);

    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(document.bodies, std::vector<BODY*>{box});
    // Seven, not six: undo takes back the merge alone, and the preparing split stays.
    EXPECT_EQ(face_count(box), 7);
    ASSERT_TRUE(harness.redo());
    EXPECT_EQ(document.bodies, std::vector<BODY*>{merged});
}

}  // namespace imported_body_edits_tests
