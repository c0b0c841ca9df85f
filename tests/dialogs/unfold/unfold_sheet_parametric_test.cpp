// The Unfold button with the Unfolder's parametric option on for a part
// with holes: the sheet builds a parametric part (sketches, a flange bend
// and a punch per hole) without a word, and one undo takes it away.

#include <string>
#include <vector>

#include "model/design/feature.h"
#include "options/options_unfolder.h"
#include "unfold_sheet_run_support.h"

namespace {

TEST_F(UnfoldSheetRun, AParametricUnfoldBuildsAPartWithAPunchPerHole)
{
    COptionsHolder::GetUnfolder().m_blnCreateParametricPart = 1;
    ASSERT_TRUE(sheet_.OnFacePicked(first_leg())) << sheet_.GetMessageText();
    page(1).OnUnfold();
    ASSERT_EQ(host_.built.size(), 1u) << page(1).Message();
    EXPECT_EQ(part_count(), 1);
    smpart* part = host_.built.front();
    EXPECT_EQ(part->get_SMPartName(), "bracket");
    std::vector<std::string> kinds;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        kinds.emplace_back(f->type_name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"sketch_plane", "sketch_feature", "flange_bend_feature", "sketch_plane",
                                               "sketch_feature", "punch_feature", "punch_feature", "punch_feature"}));
    // Back on the Select page with no error on the page and nothing to say.
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
    EXPECT_EQ(page(1).Message(), "");
    EXPECT_TRUE(messages_->message_boxes().empty());
    // One step to undo, as for a plain part.
    history_manager* history = get_active_history_manager();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(part_count(), 0);
    EXPECT_FALSE(history->undo_last_group());
}

}  // namespace
