// The Unfold button with the Unfolder's parametric option on for a part
// with holes, while punches cannot be made: the sheet builds the plain part
// as always and the user reads once why it is not parametric.

#include "options/options_unfolder.h"
#include "unfold_sheet_run_support.h"

namespace {

TEST_F(UnfoldSheetRun, AParametricUnfoldBuildsThePlainPartAndSaysWhyOnce)
{
    COptionsHolder::GetUnfolder().m_blnCreateParametricPart = 1;
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    page(1).OnUnfold();
    ASSERT_EQ(host_.built.size(), 1u) << page(1).Message();
    EXPECT_EQ(part_count(), 1);
    EXPECT_EQ(host_.built.front()->get_SMPartName(), "bracket");
    // Back on the Select page with no error on the page.
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
    EXPECT_EQ(page(1).Message(), "");
    const std::vector<services::RecordedMessage> boxes = messages_->message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The base sketch plane, the sketches and the flange bends are made; the
    // first request refused is the holes' punches, which the build does not
    // give their flat's reference vertex yet.
    EXPECT_EQ(boxes.front().text, "The parametric part is not available in this version (punch features are not "
                                  "available without the reference vertex of their flat). The part was built from "
                                  "flats and bends instead.");
    EXPECT_EQ(boxes.front().buttons, services::MessageButtons::ok);
    // One step to undo, as for a plain part.
    history_manager* history = get_active_history_manager();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part_count(), 0);
    EXPECT_FALSE(history->undo_last_group());
}

}  // namespace
