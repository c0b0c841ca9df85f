// The Edit Bend tool in the running application, offscreen: the command
// shows the dialog over the document's imported bodies, a second command
// or the close box ends the tool and hides it.

#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/edit_bend/dialog_edit_bend.h"
#include "platform/services/command_ids.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "program_start.h"
#include "shell/frame/application.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "qt_test_application.h"
#include "tools/edit_bend_tool.h"
#include "tools/tool_manager.h"

namespace {

namespace ids = services::ids;

// The dialog pointer is looked up again at each use and not kept, so the tests ask the tool
// manager what is there now.
class EditBendInTheShell : public ::testing::Test {
protected:
    EditBendInTheShell()
    {
        ensure_test_application();
        shell_test::use_program_data(folders_);
        services::SettingsProfile::current().set_int("Tips", "StartUp", 0);
    }
    // Runs before the members are destroyed, so the application shuts down while its profile and
    // folders still exist.
    ~EditBendInTheShell() override { app_.ExitInstance(); }

    // Null if the active view's tool is not a CEditBendTool or has no dialog of this type. It
    // needs an active view, so InitInstance must have opened a document first.
    dialogs::CDialogEditBend* dialog()
    {
        auto* tool = dynamic_cast<CEditBendTool*>(app_.active_view()->tool_manager().tool(tool_edit_bend));
        return tool != nullptr ? dynamic_cast<dialogs::CDialogEditBend*>(tool->dialog()) : nullptr;
    }

    // Declared before app_ and so built before it and destroyed after it: the application never
    // runs without the test profile and folders.
    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    CPlakenorApp app_;
};

TEST_F(EditBendInTheShell, EditBendShowsTheDialogAndASecondEditBendHidesIt)
{
    const std::filesystem::path file = shell_test::save_block(folders_, "Plate", SPAposition(60, 20, 2));
    ASSERT_TRUE(app_.InitInstance({QString::fromStdString(file.string())}));
    CMainFrame& frame = *app_.main_frame();
    ASSERT_TRUE(frame.state_of(ids::ID_EDIT_BEND).enabled);
    ASSERT_TRUE(frame.run_command(ids::ID_EDIT_BEND));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_TRUE(frame.state_of(ids::ID_EDIT_BEND).checked);
    // A plate has no bend faces: nothing to add.
    EXPECT_TRUE(dialog()->bend_faces().bend_faces.empty());
    // The block has six faces: two of 60 x 20, two of 60 x 2 and two of 20 x 2.
    EXPECT_EQ(dialog()->bend_faces().all_faces.size(), 6u);

    ASSERT_TRUE(frame.run_command(ids::ID_EDIT_BEND));
    // Ending the tool hides the dialog but keeps it: dialog() is still dereferenced here.
    EXPECT_FALSE(dialog()->isVisible());
    EXPECT_FALSE(frame.state_of(ids::ID_EDIT_BEND).checked);

    ASSERT_TRUE(frame.run_command(ids::ID_EDIT_BEND));
    dialog()->close();
    EXPECT_FALSE(dialog()->isVisible());
    // The close box has to end the tool as well as hide the window.
    EXPECT_EQ(app_.active_view()->tool_manager().get_ActiveToolKind(), tool_none);
}

}  // namespace
