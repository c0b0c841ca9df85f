// The Duplicate dialog on a duplicate of a 100 x 60 x 2 plate with a flange
// onto the plate's own left edge ((0, 60) to (0, 0)): the boxes move the
// copy at once, "Close" on an existing duplicate is one undo step, any
// other way out puts everything back, and the dialog keeps its place.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "corner_test_support.h"
#include "dialogs/features/dialog_duplicate.h"
#include "features/duplicate_feature.h"
#include "features/pattern_create_operations.h"
#include "flange_bend_test_support.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/settings_profile.h"
#include "qt_test_application.h"

namespace {

// The left edge of the 100 x 60 plate runs from (0, 60) to (0, 0); the
// flange stands on the edge y = 60, so the two placements differ.
SPAposition half_turn_about_left_edge(const SPAposition& p) { return {-p.x(), 60.0 - p.y(), p.z()}; }
// For the plate's own four corners both maps give the same set of points: (100, 60) goes to (-100,
// 60) here and to (-100, 0) under the half turn, and (100, 0) the other way round. Only corners
// beyond the plate, on the flange side, tell the two placements apart.
SPAposition mirror_in_left_edge(const SPAposition& p) { return {-p.x(), p.y(), p.z()}; }

using dialogs::CDialogDuplicate;
using dialogs::DuplicateDialogOfWindows;

// Holds a flanged plate and what its duplicate needs to be regenerated and undone. The tests
// either build CDialogDuplicate directly on the copy, or install a DuplicateDialog neighbour and
// go through copy->edit, which adds the handling of undo and cancel.
class DuplicateDialogTest : public corner_test::CornerPartTest, public TestApplication {
protected:
    objects_test::constant_k_factor k_half{50};

    // The base SetUp comes first because part and root, used below, belong to it. A fatal failure
    // in SetUp makes gtest skip the test body, so the tests use made and history without checking
    // them again.
    void SetUp() override
    {
        CornerPartTest::SetUp();
        made = flange_test::make_flanged_plate(part, 3.0, 25.0);
        ASSERT_NE(made.flange, nullptr);
        history = root->get_HistoryManager();
    }

    // Made in an undo group as the duplicate tool makes it, regenerated.
    duplicate_feature* duplicate()
    {
        // The duplicate is placed by two reference points on the plate's flat object, (0, 60) and
        // (0, 0), the ends of its left edge. Both flags start as false, which is the half turn
        // placement.
        flat_object* flat = made.plate->get_FlatObject();
        ENTITY_LIST sources;
        sources.add(made.plate);
        sources.add(made.bend);
        sources.add(made.flange);
        // Comes before the creation so that the new feature and its regeneration fall into one
        // group; the tests count on a single undo_last_group taking the whole duplicate back.
        record_delta_state_event();
        duplicate_feature* copy = nullptr;
        EXPECT_TRUE(api_qvl_create_duplicate_feature(part, sources, flange_test::reference_at(flat, 0, 60),
                                                     flange_test::reference_at(flat, 0, 0), false, false, &copy)
                        .ok());
        // On failure copy stays null, nothing is recorded, and the callers stop at their own
        // ASSERT_NE. The check above is an EXPECT because gtest's ASSERT macros can't be used in a
        // function that returns a value.
        if (copy != nullptr)
            record_create_entity_event(copy);
        regenerate();
        return copy;
    }

    // Collects the corners of all the bodies in one common plane. Bodies that meet at a point each
    // add it, so the number of points depends on how the shape is split into bodies.
    static std::vector<SPAposition> corners_of(const std::vector<ENTITY*>& bodies)
    {
        std::vector<SPAposition> points;
        for (ENTITY* body : bodies) {
            ENTITY_LIST vertices;
            EXPECT_TRUE(api_get_vertices(body, vertices).ok());
            // Vertex positions are in the coordinates of their own body; without this transform,
            // corners of different bodies could not be compared.
            const SPAtransf to_plane = get_owner_body_transf(body);
            for (ENTITY* v : vertices)
                points.push_back(static_cast<VERTEX*>(v)->position() * to_plane);
        }
        return points;
    }

    // Every corner of the sources' flat bodies has its image under the map
    // among the copies' corners.
    static bool copies_are(const duplicate_feature* copy, SPAposition (*map)(const SPAposition&))
    {
        std::vector<ENTITY*> originals;
        // The type test has to stand before the cast. Sources that are no flat objects, or have no
        // operation, are passed over.
        for (ENTITY* e : copy->get_SourceObjects())
            if (is_flat_object(e) && static_cast<flat_object*>(e)->get_Operation())
                originals.push_back(static_cast<flat_object*>(e)->get_Body2D());
        const std::vector<SPAposition> copies = corners_of(copy->get_Bodies2D());
        const std::vector<SPAposition> sources = corners_of(originals);
        // Without the empty check a model with no flat bodies would pass the loop below. The equal
        // count is needed because the loop looks from the sources to the copies only and would not
        // notice extra corners.
        if (sources.empty() || copies.size() != sources.size())
            return false;
        for (const SPAposition& p : sources) {
            const SPAposition image = map(p);
            const bool found = std::any_of(copies.begin(), copies.end(), [&](const SPAposition& q) {
                // Compares x and y within 1e-6; z is left out, as the flat bodies are compared in
                // the plane.
                return std::fabs(q.x() - image.x()) < 1e-6 && std::fabs(q.y() - image.y()) < 1e-6;
            });
            if (!found)
                return false;
        }
        return true;
    }

    // The whole model as text without its dates, so two saves can be compared as strings to show
    // that nothing has changed.
    std::string saved() const { return model_test::save_text_undated(root); }

    flange_test::FlangedPlate made;
    history_manager* history = nullptr;
    // Undo and redo regenerate through the model's pass.
    PartRegeneration pass;
    // Declared after pass, so it is removed before the pass it points to is destroyed.
    ScopedNeighbour<RegenerationNeighbour> regeneration{&pass};
};

TEST_F(DuplicateDialogTest, TheBoxesShowTheFlagsAndMoveTheCopyAtOnce)
{
    duplicate_feature* copy = duplicate();
    ASSERT_NE(copy, nullptr);
    CDialogDuplicate dialog(*copy);
    EXPECT_EQ(dialog.windowTitle(), "Duplicate");
    EXPECT_EQ(dialog.mirror_box().text(), "Mirror");
    EXPECT_EQ(dialog.swap_box().text(), "Swap");
    ASSERT_NE(dialog.findChild<QPushButton*>("close"), nullptr);
    EXPECT_EQ(dialog.findChild<QPushButton*>("close")->text(), "Close");
    EXPECT_FALSE(dialog.mirror_box().isChecked());
    EXPECT_FALSE(dialog.swap_box().isChecked());
    // Both maps are checked each time, one expected and one refused, so a shape that happened to
    // fit both could not pass.
    EXPECT_TRUE(copies_are(copy, half_turn_about_left_edge));
    EXPECT_FALSE(copies_are(copy, mirror_in_left_edge));
    dialog.mirror_box().setChecked(true);
    EXPECT_TRUE(copy->get_Mirror());
    EXPECT_TRUE(copies_are(copy, mirror_in_left_edge));
    EXPECT_FALSE(copies_are(copy, half_turn_about_left_edge));
    dialog.swap_box().setChecked(true);
    EXPECT_TRUE(copy->get_Swap());
    // One regeneration for each box changed so far: Mirror, then Swap.
    EXPECT_EQ(dialog.regenerations(), 2);
    // Swap is still checked here, and the corners follow the half turn again: the map depends on
    // Mirror, not on Swap.
    dialog.mirror_box().setChecked(false);
    EXPECT_TRUE(copies_are(copy, half_turn_about_left_edge)) << "the first placement comes back";
}

TEST_F(DuplicateDialogTest, CloseOnAnExistingDuplicateIsOneExactUndoStep)
{
    // Undone steps move to the redo list, so it is emptied before a save that follows an undo, and
    // here for the same starting state.
    history->clear_RedoList();
    const std::string without = saved();
    duplicate_feature* copy = duplicate();
    ASSERT_NE(copy, nullptr);
    const std::string before = saved();
    // The function takes the place of running the dialog: it works the widgets and returns the
    // dialog's result, so no event loop is needed.
    DuplicateDialogOfWindows windows({}, [](CDialogDuplicate& dialog) {
        dialog.mirror_box().setChecked(true);
        dialog.findChild<QPushButton*>("close")->click();
        return dialog.result();
    });
    ScopedNeighbour<DuplicateDialog> installed(&windows);
    // The tests pass 1 for a duplicate that already exists and 0 for one just created; cancel acts
    // differently in the two cases.
    EXPECT_TRUE(copy->edit(1));
    EXPECT_TRUE(copy->get_Mirror());
    EXPECT_TRUE(copies_are(copy, mirror_in_left_edge));
    // The first undo takes back the edit alone. The copy is still in the model, so its pointer can
    // be used until the second undo.
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_FALSE(copy->get_Mirror());
    EXPECT_TRUE(copies_are(copy, half_turn_about_left_edge)) << "undo regenerates";
    history->clear_RedoList();
    const std::string after = saved();
    EXPECT_TRUE(after == before) << before << "\n----\n" << after;
    ASSERT_TRUE(history->undo_last_group()) << "the step before is the duplicate's creation";
    history->clear_RedoList();
    EXPECT_TRUE(saved() == without);
}

TEST_F(DuplicateDialogTest, CancellingAnEditPutsTheFlagsBackAndRecordsNothing)
{
    history->clear_RedoList();
    const std::string without = saved();
    duplicate_feature* copy = duplicate();
    ASSERT_NE(copy, nullptr);
    const std::string before = saved();
    DuplicateDialogOfWindows windows({}, [](CDialogDuplicate& dialog) {
        dialog.mirror_box().setChecked(true);
        dialog.swap_box().setChecked(true);
        dialog.reject();
        return dialog.result();
    });
    ScopedNeighbour<DuplicateDialog> installed(&windows);
    // edit answers true for a cancelled dialog as well, so its result does not tell whether
    // anything changed.
    EXPECT_TRUE(copy->edit(1));
    EXPECT_FALSE(copy->get_Mirror());
    EXPECT_FALSE(copy->get_Swap());
    EXPECT_TRUE(copies_are(copy, half_turn_about_left_edge)) << "regenerated as it was";
    const std::string after = saved();
    EXPECT_TRUE(after == before) << before << "\n----\n" << after;
    // Had cancelling recorded a step, this undo would take back that step and the copy would stay
    // in the saved text.
    ASSERT_TRUE(history->undo_last_group());
    history->clear_RedoList();
    EXPECT_TRUE(saved() == without) << "no step was added: undo takes the creation back";
}

TEST_F(DuplicateDialogTest, CancellingRightAfterCreationLeavesTheModelAsBefore)
{
    history->clear_RedoList();
    const std::string before = saved();
    duplicate_feature* copy = duplicate();
    ASSERT_NE(copy, nullptr);
    DuplicateDialogOfWindows windows({}, [](CDialogDuplicate& dialog) {
        dialog.swap_box().setChecked(true);
        dialog.reject();
        return dialog.result();
    });
    ScopedNeighbour<DuplicateDialog> installed(&windows);
    // Cancelling with 0 takes the creation itself back. The copy is no longer part of the model,
    // so the test looks at the saved text and does not touch the pointer again.
    EXPECT_TRUE(copy->edit(0));
    const std::string after = saved();
    EXPECT_TRUE(after == before) << before << "\n----\n" << after;
}

TEST_F(DuplicateDialogTest, TheDialogKeepsItsPlace)
{
    // Stands before the dialog so that the position OnClose stores goes into this test's profile.
    services::ScopedTestProfile profile;
    duplicate_feature* copy = duplicate();
    ASSERT_NE(copy, nullptr);
    {
        CDialogDuplicate dialog(*copy);
        dialog.move(240, 180);
        // OnClose stores the position. The dialog is gone at the end of the block, so the values
        // read below come from the profile and not from a living window.
        dialog.OnClose();
    }
    const services::DialogPosition stored = services::load_dialog_position("DuplicateDialog");
    EXPECT_TRUE(stored.stored());
    EXPECT_EQ(stored.x, 240);
    EXPECT_EQ(stored.y, 180);
}

}  // namespace
