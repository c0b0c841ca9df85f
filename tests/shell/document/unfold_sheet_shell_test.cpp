// The unfold sheet in the running application, offscreen: the Unfold
// command docks and shows it, a second Unfold or another tool hides it,
// and it goes with its document.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <filesystem>

#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_select_page.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/command_ids.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "shell/frame/application.h"
#include "shell/document/document.h"
#include "shell/document/document_unfold_sheet.h"
#include "shell/view/document_view.h"
#include "shell/frame/main_frame.h"
#include "shell/view/view_document_display.h"
#include "qt_test_application.h"
#include "tools/tool_manager.h"

namespace {

namespace ids = services::ids;

class UnfoldSheetInTheShell : public ::testing::Test {
protected:
    UnfoldSheetInTheShell()
    {
        ensure_test_application();
        shell_test::use_program_data(folders_);
        services::SettingsProfile::current().set_int("Tips", "StartUp", 0);
    }
    ~UnfoldSheetInTheShell() override { app_.ExitInstance(); }

    dialogs::CUnfoldDialogSheet* sheet() { return app_.active_document()->unfold_sheet_slot().sheet(); }

    // Unfold is offered for an imported model: the application starts with
    // a plate read from a SAT file.
    QStringList imported_block()
    {
        const std::filesystem::path file = shell_test::save_block(folders_, "Plate", SPAposition(60, 20, 2));
        EXPECT_FALSE(file.empty());
        return {QString::fromStdString(file.string())};
    }

    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    CPlakenorApp app_;
};

TEST_F(UnfoldSheetInTheShell, UnfoldDocksTheSheetOnItsSelectPageAndASecondUnfoldHidesIt)
{
    ASSERT_TRUE(app_.InitInstance(imported_block()));
    CMainFrame& frame = *app_.main_frame();
    EXPECT_EQ(sheet(), nullptr);  // made on the first request
    ASSERT_TRUE(frame.run_command(ids::ID_UNFOLD));
    ASSERT_NE(sheet(), nullptr);
    auto* dock = qobject_cast<QDockWidget*>(sheet()->parentWidget());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(frame.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_TRUE(sheet()->IsSheetVisible());
    EXPECT_EQ(sheet()->ActivePageIndex(), 0);
    EXPECT_TRUE(frame.state_of(ids::ID_UNFOLD).checked);
    // The part name follows the document's title.
    EXPECT_EQ(sheet()->SelectPage().PartName(), app_.active_document()->title());

    ASSERT_TRUE(frame.run_command(ids::ID_UNFOLD));
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(frame.state_of(ids::ID_UNFOLD).checked);
}

// The pick tool's picture (snap points, bend lines, start line) is one of
// the document's extra objects, drawn by its 3D window.
TEST_F(UnfoldSheetInTheShell, TheToolsPictureIsDrawnByTheModelWindow)
{
    ASSERT_TRUE(app_.InitInstance(imported_block()));
    CMainFrame& frame = *app_.main_frame();
    IVMDisplayObjectHost& extra = app_.active_document()->display().extra_objects();
    const std::size_t before = extra.get_Count();
    ASSERT_TRUE(frame.run_command(ids::ID_UNFOLD));
    ASSERT_EQ(extra.get_Count(), before + 1);
    InterfacePtr<IVMDisplayObject> picture = extra.get_DisplayObject(before);
    EXPECT_EQ(vm_count_lists_holding(picture.get()), 2u);  // the document's list and the window's
    // The 3D window's filter lets it draw.
    EXPECT_TRUE(picture->IsDisplayed(app_.active_view()->vis_view().get_DisplayObjectFilter().get()));
    // Picking never finds it, and it never widens Zoom Extents.
    EXPECT_EQ(picture->get_NumberofPossiblePicks(), 0);
    EXPECT_TRUE(picture->get_Box().empty());
    // A second Unfold reuses the tool and its picture.
    ASSERT_TRUE(frame.run_command(ids::ID_UNFOLD));
    ASSERT_TRUE(frame.run_command(ids::ID_UNFOLD));
    EXPECT_EQ(extra.get_Count(), before + 1);
}

TEST_F(UnfoldSheetInTheShell, TheDocksCloseBoxEndsTheToolAndTheSheetGoesWithItsDocument)
{
    ASSERT_TRUE(app_.InitInstance(imported_block()));
    CMainFrame& frame = *app_.main_frame();
    ASSERT_TRUE(frame.run_command(ids::ID_UNFOLD));
    QPointer<dialogs::CUnfoldDialogSheet> kept = sheet();
    QPointer<QWidget> dock = kept->parentWidget();
    dock->close();
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(app_.active_view()->tool_manager().get_ActiveToolKind(), tool_none);

    ASSERT_TRUE(frame.run_command(ids::ID_UNFOLD));
    EXPECT_EQ(sheet(), kept.data());  // the same sheet again
    frame.mdi_area()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.views().empty());
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(dock.isNull());
}

// Snap Settings, the Start Line dialog and Flip Direction act on the
// document's sheet: nothing without one; Flip only while the page's Flip
// button is enabled; the dialogs open modally for the sheet.
TEST_F(UnfoldSheetInTheShell, TheSheetCommandsActOnTheDocumentsSheet)
{
    constexpr int start_line = 32858;
    ASSERT_TRUE(app_.InitInstance(imported_block()));
    CMainFrame& frame = *app_.main_frame();
    EXPECT_TRUE(frame.run_command(ids::ID_FLIP_DIRECTION));
    EXPECT_TRUE(frame.run_command(ids::ID_SNAP_SETTINGS));
    EXPECT_TRUE(frame.run_command(start_line));
    EXPECT_EQ(sheet(), nullptr);

    ASSERT_TRUE(frame.run_command(ids::ID_UNFOLD));
    ASSERT_NE(sheet(), nullptr);
    // Every modal window (the dialogs, the thickness message) is closed as
    // soon as it opens; its title is noted.
    std::vector<std::string> seen;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&seen] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen.push_back(modal->windowTitle().toStdString());
            modal->reject();
        }
    });
    closer.start(10);
    EXPECT_TRUE(frame.run_command(ids::ID_SNAP_SETTINGS));
    EXPECT_TRUE(frame.run_command(start_line));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Snap Points");
    EXPECT_EQ(seen[1], "Start Line");

    // A tube of one skin on the Closed page: its side is the user's to flip.
    BODY* solid = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone(SPAposition(0, 0, 0), SPAposition(0, 0, 40), 10, 10, 10, nullptr, solid).ok());
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(solid, faces).ok());
    FACE* side[] = {static_cast<FACE*>(faces[0])};
    BODY* skin = nullptr;
    ASSERT_TRUE(api_mk_by_faces(nullptr, 1, side, skin).ok());
    api_delent(solid);
    ENTITY_LIST skin_faces;
    ASSERT_TRUE(api_get_faces(skin, skin_faces).ok());
    EXPECT_EQ(frame.run_command(ids::ID_FLIP_DIRECTION), true);
    ASSERT_TRUE(sheet()->OnFacePicked(skin_faces[0])) << sheet()->GetMessageText();
    ASSERT_EQ(sheet()->ActivePageIndex(), 2);
    ASSERT_TRUE(sheet()->CanFlipDirection());
    const int before = sheet()->Service().GetDirection();
    EXPECT_TRUE(frame.run_command(ids::ID_FLIP_DIRECTION));
    EXPECT_EQ(sheet()->Service().GetDirection(), before == 1 ? 2 : 1);
    // The arrow is drawn (and picked, for Flip) among the model's objects
    // of the 3D window, in the plus-direction colour, and only while its
    // page is up.
    IVMDisplayObjectHost& models = app_.active_document()->display().model_objects();
    ASSERT_NE(sheet()->ArrowBody(), nullptr);
    InterfacePtr<IVMDisplayObject> arrow = GetTopDOFromEntity(sheet()->ArrowBody());
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(models.HasDisplayObject(arrow.get()));
    EXPECT_EQ(vm_count_lists_holding(arrow.get()), 2u);  // the model's list and the window's
    EXPECT_EQ(arrow->get_MaterialProps().size(), 1u);
    EXPECT_TRUE(arrow->IsDisplayed(app_.active_view()->vis_view().get_DisplayObjectFilter().get()));
    sheet()->ShowPage(0);
    EXPECT_EQ(vm_count_lists_holding(arrow.get()), 0u);
    EXPECT_FALSE(sheet()->CanFlipDirection());
    EXPECT_TRUE(frame.run_command(ids::ID_FLIP_DIRECTION));
    EXPECT_EQ(sheet()->Service().GetDirection(), 0);
    api_delent(skin);
}

}  // namespace
