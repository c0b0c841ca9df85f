// The unfold sheet driving the real unfold service on a kernel-made bent
// plate: a pick turns to the Automatic page with the measured thickness,
// Unfold builds the part, a cancel or a refusal changes nothing.

#include "unfold_sheet_run_support.h"

#include <QProgressDialog>
#include <QTimer>

#include <cmath>
#include <numbers>

#include "dialogs/export_common/spin_arrows.h"
#include "dialogs/unfold/dialog_ref_edge.h"
#include "dialogs/unfold/unfold_select_page.h"
#include "model/framework/active_model_root.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_compensation.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "sheet_metal_parts.h"
#include "united_sheet_area.h"

namespace {

using dialogs::CUnfoldDialogSheet;
using dialogs::CUnfoldPage;

TEST_F(UnfoldSheetRun, APickedLegTurnsToTheAutomaticPageWithTheMeasuredThickness)
{
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    EXPECT_EQ(sheet_.ActivePageIndex(), 1);
    EXPECT_EQ(sheet_.m_nMode, 1);
    CUnfoldPage& automatic = page(1);
    EXPECT_EQ(text_of(automatic, "structure"), "Korvane has found this structure.");
    EXPECT_NEAR(sheet_.GetThickness(), 2.0, 1e-9);
    EXPECT_EQ(child<QLineEdit>(automatic, "thickness").text().toStdString(),
              COptionsHolder::FormatValue(2.0, false, false));
    EXPECT_TRUE(child<QPushButton>(automatic, "unfold").isEnabled());
    EXPECT_EQ(automatic.Message(), "");
    // The start face is chosen: the views stop asking for faces.
    EXPECT_FALSE(sheet_.GetPickFilter());
    // Picks on the Automatic page are ignored.
    EXPECT_FALSE(sheet_.OnFacePicked(first_leg()));
    EXPECT_EQ(sheet_.ActivePageIndex(), 1);
}

TEST_F(UnfoldSheetRun, UnfoldBuildsTheNamedPartAndReturnsToTheSelectPage)
{
    EXPECT_EQ(sheet_.SelectPage().PartName(), "bracket");
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    page(1).OnUnfold();
    ASSERT_EQ(host_.built.size(), 1u) << page(1).Message();
    smpart* part = host_.built.front();
    EXPECT_EQ(part->get_SMPartName(), "bracket");
    EXPECT_NEAR(part->get_Thickness(), 2.0, 1e-9);
    EXPECT_EQ(part_count(), 1);
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
    EXPECT_EQ(page(1).CompensationText(), " ");
    // The built part's faces are no start faces.
    EXPECT_FALSE(sheet_.HasInput());
    EXPECT_TRUE(sheet_.GetPickFilter());
    // The plate's faces are unfolded now: picking them again is ignored.
    EXPECT_FALSE(sheet_.OnFacePicked(first_leg()));
    EXPECT_EQ(sheet_.GetMessageText(), "");
    // A second plate under the same name is refused before anything is built.
    api_delent(plate_.body);
    plate_ = make_sheet_part(bent_plate_shape());
    sheet_.WritePartName("Bracket");
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    when_modal([](QWidget& dialog) { child<QPushButton>(dialog, "cancel").click(); });
    page(1).OnUnfold();
    EXPECT_EQ(page(1).Message(), "Error: Part name already exists.");
    EXPECT_EQ(part_count(), 1);
    EXPECT_EQ(page(1).CompensationText().find("Please wait"), std::string::npos);
}

// The faces of a built part are ignored until the unfold tool ends (the
// sheet's list of built faces is emptied then): an undone unfold's faces
// can be unfolded again into the same flat pattern.
TEST_F(UnfoldSheetRun, AnUndoneUnfoldsFacesUnfoldAgainOnceTheToolHasEnded)
{
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    page(1).OnUnfold();
    ASSERT_EQ(host_.built.size(), 1u) << page(1).Message();
    const double area = flat_pattern_measure::united_sheet_area(host_.built.back());
    ASSERT_TRUE(root_->get_HistoryManager()->undo_last_group());
    ASSERT_EQ(part_count(), 0);
    EXPECT_FALSE(sheet_.OnFacePicked(first_leg())) << "still listed as built while the tool runs";

    sheet_.RestoreUnfoldFaces();
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    page(1).OnUnfold();
    ASSERT_EQ(host_.built.size(), 2u) << page(1).Message();
    EXPECT_EQ(part_count(), 1);
    EXPECT_NEAR(flat_pattern_measure::united_sheet_area(host_.built.back()), area, 1e-9);
}

// Cancel in the progress window: no part, no history event, the wait text
// gone; the unfold stays, so Unfold may be pressed again.
TEST_F(UnfoldSheetRun, CancellingTheRunChangesNothing)
{
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    event_qvl* history_end = last_event();
    bool cancelled = false;
    QTimer::singleShot(0, &sheet_, [&] {
        if (auto* progress = sheet_.findChild<QProgressDialog*>("unfold_progress")) {
            progress->cancel();
            cancelled = true;
        }
    });
    page(1).OnUnfold();
    ASSERT_TRUE(cancelled) << "the run reported no progress";
    EXPECT_TRUE(host_.built.empty());
    EXPECT_EQ(part_count(), 0);
    EXPECT_EQ(last_event(), history_end);
    EXPECT_EQ(page(1).Message(), "The unfold was cancelled; nothing was changed.");
    EXPECT_EQ(page(1).CompensationText().find("Please wait"), std::string::npos);
    EXPECT_EQ(sheet_.ActivePageIndex(), 1);

    page(1).OnUnfold();
    EXPECT_EQ(host_.built.size(), 1u) << page(1).Message();
}

// A body that is no sheet metal: the workflow's reason, naming the face, on
// the Select page, and nothing else changes.
TEST_F(UnfoldSheetRun, ASolidBlockGivesTheReasonOnTheSelectPage)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {10, 10, 10}, block).ok());
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    EXPECT_FALSE(sheet_.OnFacePicked(faces[0]));
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
    EXPECT_NE(sheet_.GetMessageText().find("Face "), std::string::npos) << sheet_.GetMessageText();
    EXPECT_EQ(part_count(), 0);
    api_delent(block);
}

// "Ref. edge...": the dialog steps through the start face's candidate
// edges, wrapping round at either end; Cancel puts back the edge chosen at
// opening, OK keeps the one shown, and Unfold then starts from it.
TEST_F(UnfoldSheetRun, TheRefEdgeDialogChoosesAmongTheCandidateEdges)
{
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    const int count = sheet_.ReferenceEdgeCount();
    ASSERT_GT(count, 1);
    ASSERT_TRUE(child<QPushButton>(page(1), "ref_edge").isEnabled());
    EXPECT_EQ(sheet_.Service().GetReferenceEdgeIndex(), 0);
    {
        dialogs::CDialogRefEdge dialog(sheet_);
        dialog.Step(-1);
        EXPECT_EQ(sheet_.Service().GetReferenceEdgeIndex(), count - 1);
        dialog.Step(+1);
        EXPECT_EQ(sheet_.Service().GetReferenceEdgeIndex(), 0);
        dialog.Step(+1);
        EXPECT_EQ(child<QLabel>(dialog, "edge").text().toStdString(), "Edge 2 of " + std::to_string(count));
        child<QPushButton>(dialog, "cancel").click();
        EXPECT_EQ(sheet_.Service().GetReferenceEdgeIndex(), 0);
    }
    when_modal([](QWidget& dialog) {
        child<dialogs::SpinArrows>(dialog, "edge_spin").StepUp();
        child<QPushButton>(dialog, "ok").click();
    });
    child<QPushButton>(page(1), "ref_edge").click();
    EXPECT_EQ(sheet_.Service().GetReferenceEdgeIndex(), 1);
    EXPECT_GT(host_.redraws, 0);
}

}  // namespace
