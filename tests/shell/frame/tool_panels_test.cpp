// The tools' panels in the main frame's docks: starting the fillet, chamfer
// or punch tool shows its panel holding the tool's working feature, and the
// panel's values reach that feature.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>

#include "../../model/objects/objects_test_support.h"
#include "../../model/root/model_test_support.h"
#include "qt_test_application.h"
#include "dialogs/panels/chamfer_variables_bar.h"
#include "dialogs/panels/fillet_variables_bar.h"
#include "dialogs/panels/punch_bar.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/start/vm_start_up.h"
#include "shell/document/document.h"
#include "shell/frame/corner_panels_of_main_frame.h"
#include "shell/frame/main_frame.h"
#include "shell/frame/punch_panel_of_main_frame.h"
#include "shell/view/document_view.h"
#include "tools/corner_tool.h"
#include "tools/punch_tool.h"
#include "tools/tool_manager.h"

namespace {

using namespace shell;

// Runs the tools in a real frame with a document and its view. The tools hand their working
// features to the panel neighbours installed here, and the tests compare both ends: the tool's
// preview and the panel's feature.
class ToolPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_test_application();
        vm_start_up();
        frame = std::make_unique<CMainFrame>(nullptr);
        // A Qt widget counts as visible only when its ancestors are too, so without this the
        // isVisible checks on the docks would fail.
        frame->show();
        auto document = std::make_unique<CPlakenorDoc>();
        ASSERT_TRUE(document->OnNewDocument("Cornered"));
        // Taken before the document is moved into the frame. The move passes on only the owning
        // pointer, so the document stays where it is and its root remains valid.
        active = std::make_unique<model_test::active_root>(document->root());
        view = frame->add_document(std::move(document));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override
    {
        // The active root refers to the document's model, so it is released first, while the frame
        // that took the document over still exists.
        active.reset();
        frame.reset();
    }
    vm_qvl_corner_tool* corner_tool(int id)
    {
        // The fillet and the chamfer tool share this class and differ by id. Any other kind of
        // tool gives null, so the callers check the result before using it.
        return dynamic_cast<vm_qvl_corner_tool*>(view->tool_manager().tool(id));
    }

    services::ScopedTestProfile profile_;
    FilletPanelOfMainFrame fillet_panel;
    ChamferPanelOfMainFrame chamfer_panel;
    // Each holder keeps the address of a panel declared before it, so on destruction it goes
    // before that panel.
    ScopedNeighbour<FilletPanel> fillet_installed{&fillet_panel};
    ScopedNeighbour<ChamferPanel> chamfer_installed{&chamfer_panel};
    PunchPanelOfMainFrame punch_panel;
    ScopedNeighbour<PunchPanel> punch_installed{&punch_panel};
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<model_test::active_root> active;
    CPlakenorView* view = nullptr;
};

TEST_F(ToolPanels, TheFilletToolShowsItsWorkingFilletInTheDockedPanelWhichTypingResizes)
{
    ASSERT_TRUE(frame->run_command(services::ids::ID_FILLET));
    // Lets the events queued by the command run before the dock's visibility is read.
    QApplication::processEvents();
    EXPECT_TRUE(view->tool_manager().IsToolActive(tool_fillet));
    EXPECT_TRUE(frame->GetVariablesBar(bar_fillet)->isVisible());
    auto* bar = dynamic_cast<dialogs::CFilletVariablesBar*>(frame->GetVariablesPanel(bar_fillet));
    ASSERT_NE(bar, nullptr);
    vm_qvl_corner_tool* tool = corner_tool(tool_fillet);
    ASSERT_NE(tool, nullptr);
    ASSERT_NE(tool->get_PreviewFeature(), nullptr);
    // The tool, the bar and the neighbour must all hold the very same feature; a copy in the panel
    // would take the typed values without the tool seeing them.
    EXPECT_EQ(bar->GetFeature(), tool->get_PreviewFeature());
    EXPECT_EQ(fillet_panel.get_feature(), tool->get_PreviewFeature());

    auto* field = bar->findChild<QLineEdit*>("radius");
    ASSERT_NE(field, nullptr);
    field->setText("7.5");
    // setText does not emit textEdited, which Qt keeps for edits by the user, so the signal is
    // sent by hand to stand for typing.
    emit field->textEdited("7.5");
    EXPECT_DOUBLE_EQ(static_cast<fillet_feature*>(tool->get_PreviewFeature())->get_FilletRadius(), 7.5);

    // Letting go leaves the panel without a feature.
    fillet_panel.set_feature(nullptr);
    EXPECT_EQ(bar->GetFeature(), nullptr);
}

TEST_F(ToolPanels, TheChamferToolShowsItsWorkingChamferInTheDockedPanelWhichTypingResizes)
{
    ASSERT_TRUE(frame->run_command(services::ids::ID_CHAMFER));
    QApplication::processEvents();
    EXPECT_TRUE(view->tool_manager().IsToolActive(tool_chamfer));
    EXPECT_TRUE(frame->GetVariablesBar(bar_chamfer)->isVisible());
    // The frame is new for this test and the fillet tool was never started in it, so only the
    // chamfer dock may be open.
    EXPECT_FALSE(frame->GetVariablesBar(bar_fillet)->isVisible());
    auto* bar = dynamic_cast<dialogs::CChamferVariablesBar*>(frame->GetVariablesPanel(bar_chamfer));
    ASSERT_NE(bar, nullptr);
    vm_qvl_corner_tool* tool = corner_tool(tool_chamfer);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(bar->GetFeature(), tool->get_PreviewFeature());

    auto* field = bar->findChild<QLineEdit*>("parameter2");
    ASSERT_NE(field, nullptr);
    field->setText("4.25");
    emit field->textEdited("4.25");
    // The field named parameter2 must reach the second distance. The value 4.25 has an exact
    // binary form, so the comparison does not hang on rounding.
    EXPECT_DOUBLE_EQ(static_cast<chamfer_feature*>(tool->get_PreviewFeature())->get_ChamferDistance2(), 4.25);

    // The fillet panel refuses a chamfer.
    fillet_panel.set_feature(tool->get_PreviewFeature());
    auto* fillet_bar = dynamic_cast<dialogs::CFilletVariablesBar*>(frame->GetVariablesPanel(bar_fillet));
    ASSERT_NE(fillet_bar, nullptr);
    // The fillet bar had no feature before the call either, so null here means that the chamfer
    // was not taken in.
    EXPECT_EQ(fillet_bar->GetFeature(), nullptr);
}

TEST_F(ToolPanels, ThePunchToolShowsItsPreviewInThePunchPanelWithItsTogglesAndInsertMultiple)
{
    ASSERT_TRUE(frame->run_command(services::ids::ID_PUNCH));
    QApplication::processEvents();
    EXPECT_TRUE(view->tool_manager().IsToolActive(tool_punch));
    EXPECT_TRUE(frame->GetVariablesBar(bar_punch)->isVisible());
    auto* bar = dynamic_cast<dialogs::CPunchBar*>(frame->GetVariablesPanel(bar_punch));
    ASSERT_NE(bar, nullptr);
    auto* tool = dynamic_cast<vm_qvl_punch_tool*>(view->tool_manager().tool(tool_punch));
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(bar->GetFeature(), tool->get_PreviewFeature());
    // The starting state matters: sketch on, origin off and insert multiple off, so that the click
    // below is seen to change something.
    EXPECT_TRUE(bar->IsSketchChecked());
    EXPECT_FALSE(bar->IsOriginChecked());
    EXPECT_FALSE(punch_panel.insert_multiple());
    // click() toggles the box and sends its signals as a user's click would; the result is then
    // read through the neighbour rather than from the box.
    bar->findChild<QCheckBox*>("insert_multiple")->click();
    EXPECT_TRUE(punch_panel.insert_multiple());
}

}  // namespace
