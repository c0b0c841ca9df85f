/*
 * Drives the unfold pick tool through a tool manager and checks how tool and sheet follow each
 * other. Activating the tool shows the sheet on page 0 and attaches the tool to it; switching to
 * another tool hides the sheet, and closing the sheet leaves no tool active. A picked face reaches
 * the sheet only while the tool is active. The tool finds its sheet through a callback, which may
 * answer null.
 */
#include "unfold_sheet_test_support.h"

#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "tools/tool_manager.h"
#include "tools/unfold_pick_tool.h"

namespace {

using dialogs::CUnfoldDialogSheet;

class UnfoldPickTool : public UnfoldSheetTest {
protected:
    UnfoldPickTool()
    {
        sheet_.SetHost(&host_);
        auto tool = std::make_unique<CUnfoldPickTool>([this] { return &sheet_; });
        // The raw pointer is taken before the move, since the manager owns the tool from the next
        // line on.
        tool_ = tool.get();
        manager_.add_tool(tool_unfold_pick, std::move(tool));
    }

    // Declared before manager_, so the manager and its tool are destroyed first and the tool's
    // callback cannot answer a dead sheet.
    CUnfoldDialogSheet sheet_;
    vm_qvl_tool_manager manager_;
    CUnfoldPickTool* tool_ = nullptr;
};

TEST_F(UnfoldPickTool, ActivationShowsTheSheetOnItsSelectPageAndAnotherToolHidesIt)
{
    sheet_.show();
    // Leaves the hidden sheet on another page, so that page 0 below can only come from the
    // activation.
    sheet_.ShowPage(2);
    sheet_.hide();
    manager_.ActivateTool(tool_unfold_pick);
    EXPECT_TRUE(sheet_.isVisible());
    EXPECT_EQ(sheet_.ActivePageIndex(), 0);
    EXPECT_EQ(sheet_.AttachedPickTool(), tool_);
    // The Select page asks for faces; a started unfold takes the filter off.
    EXPECT_TRUE(sheet_.GetPickFilter());
    EXPECT_EQ(tool_->PickFilter(), CUnfoldPickTool::face_pick_filter);
    sheet_.ClearPickFilter();
    EXPECT_EQ(tool_->PickFilter(), 0u);

    manager_.ActivateTool(tool_none);
    EXPECT_FALSE(sheet_.isVisible());
}

TEST_F(UnfoldPickTool, TheCloseBoxEndsTheTool)
{
    manager_.ActivateTool(tool_unfold_pick);
    sheet_.close();
    EXPECT_FALSE(sheet_.isVisible());
    EXPECT_EQ(manager_.get_ActiveToolKind(), tool_none);
}

TEST_F(UnfoldPickTool, APickedFaceGoesToTheSheet)
{
    BODY* block = nullptr;
    ASSERT_TRUE(api_solid_block({0, 0, 0}, {10, 10, 10}, block).ok());
    ENTITY_LIST faces;
    api_get_faces(block, faces);
    EXPECT_FALSE(tool_->PickEntity(faces[0]));  // not active: no sheet
    manager_.ActivateTool(tool_unfold_pick);
    tool_->PickEntity(faces[0]);
    // The block is no sheet metal: the sheet says why it cannot unfold it.
    EXPECT_FALSE(sheet_.GetMessageText().empty());
    EXPECT_FALSE(tool_->PickEntity(nullptr));
}

TEST_F(UnfoldPickTool, WithoutASheetTheToolDoesNothing)
{
    vm_qvl_tool_manager manager;
    auto tool = std::make_unique<CUnfoldPickTool>([] { return nullptr; });
    CUnfoldPickTool* raw = tool.get();
    manager.add_tool(tool_unfold_pick, std::move(tool));
    manager.ActivateTool(tool_unfold_pick);
    EXPECT_EQ(raw->sheet(), nullptr);
    manager.ActivateTool(tool_none);
}

}  // namespace
