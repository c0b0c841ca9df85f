// The Window menu lists the open windows, numbered, the active one checked,
// and choosing one brings it to the front; Cascade leaves every window a
// good part of the area; the active window's document is the one commands
// act on, even while the main window itself is not the active one.

#include <gtest/gtest.h>

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

#include "event_waits.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/child_frame.h"
#include "shell/frame/command_routing.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"

namespace {

QMenu* window_menu(CMainFrame& frame)
{
    for (QAction* entry : frame.menuBar()->actions())
        if (entry->text() == "&Window")
            return entry->menu();
    return nullptr;
}

// The menu's entries after its last separator, as the user reads them.
std::vector<QAction*> listed_windows(QMenu& menu)
{
    std::vector<QAction*> listed;
    for (QAction* entry : menu.actions()) {
        if (entry->isSeparator())
            listed.clear();
        else
            listed.push_back(entry);
    }
    return listed;
}

// A running application in a profile and folders of its own.
class WindowMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell_test::use_program_data(folders_);
        ASSERT_TRUE(app_.InitInstance({}));
        started_ = true;
    }
    void TearDown() override
    {
        if (started_)
            app_.ExitInstance();
    }

private:
    // The application object first: the profile and folders need it.
    struct ApplicationFirst {
        ApplicationFirst() { ensure_test_application(); }
    } first_;
    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;
    bool started_ = false;

protected:
    CPlakenorApp app_;
};

TEST_F(WindowMenu, ListsTheOpenWindowsAndActivatesTheChosenOne)
{
    CMainFrame& frame = *app_.main_frame();
    CPlakenorView* second = app_.new_document();
    second->document().set_modified(true);
    second->update_title();
    QMenu* menu = window_menu(frame);
    ASSERT_NE(menu, nullptr);

    // Shown twice: the list is made anew, never doubled.
    for (int shown = 0; shown < 2; ++shown) {
        emit menu->aboutToShow();
        const std::vector<QAction*> listed = listed_windows(*menu);
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0]->text(), "&1 Korvane1");
        EXPECT_EQ(listed[1]->text(), "&2 Korvane2*");
        EXPECT_FALSE(listed[0]->isChecked());
        EXPECT_TRUE(listed[1]->isChecked());
    }
    listed_windows(*menu)[0]->trigger();
    EXPECT_EQ(app_.active_view()->windowTitle(), "Korvane1");
}

// The titles of the document's windows, in the order they opened.
std::vector<std::string> window_titles(CMainFrame& frame, const CPlakenorDoc& document)
{
    std::vector<std::string> titles;
    for (QMdiSubWindow* window : frame.mdi_area()->subWindowList())
        if (auto* view = dynamic_cast<CPlakenorView*>(window->widget());
            view != nullptr && &view->document() == &document)
            titles.push_back(window->windowTitle().toStdString());
    return titles;
}

std::vector<std::string> listed_texts(CMainFrame& frame)
{
    QMenu* menu = window_menu(frame);
    if (menu == nullptr)
        return {};
    emit menu->aboutToShow();
    std::vector<std::string> texts;
    for (QAction* entry : listed_windows(*menu))
        texts.push_back(entry->text().toStdString());
    return texts;
}

// A window closed as by its close button; its going is waited for.
void close_window_of(CPlakenorView* view)
{
    const std::vector<CPlakenorView*>& windows = view->document().display().views();
    const std::size_t before = windows.size();
    ASSERT_TRUE(child_frame_of(view)->close());
    ASSERT_TRUE(test_support::run_events_until([&] { return windows.size() == before - 1; }));
}

TEST_F(WindowMenu, TheWindowsOfOneDocumentAreNumberedWhileItHasMoreThanOne)
{
    CMainFrame& frame = *app_.main_frame();
    CPlakenorView* first = app_.active_view();
    ASSERT_NE(first, nullptr);
    CPlakenorDoc& document = first->document();
    ASSERT_EQ(document.title(), "Korvane1");
    EXPECT_EQ(window_titles(frame, document), std::vector<std::string>{"Korvane1"});

    ASSERT_TRUE(frame.run_command(services::ids::ID_WINDOW_NEW));
    CPlakenorView* second = app_.active_view();
    ASSERT_TRUE(frame.run_command(services::ids::ID_WINDOW_NEW));
    CPlakenorView* third = app_.active_view();
    ASSERT_NE(second, first);
    ASSERT_NE(third, second);
    EXPECT_EQ(window_titles(frame, document), (std::vector<std::string>{"Korvane1:1", "Korvane1:2", "Korvane1:3"}));
    EXPECT_EQ(frame.windowTitle(), "Korvane - Korvane1:3");

    // Every window keeps the modified mark after its number, and the Window
    // menu tells them apart.
    document.set_modified(true);
    EXPECT_EQ(window_titles(frame, document), (std::vector<std::string>{"Korvane1:1*", "Korvane1:2*", "Korvane1:3*"}));
    EXPECT_EQ(listed_texts(frame), (std::vector<std::string>{"&1 Korvane1:1*", "&2 Korvane1:2*", "&3 Korvane1:3*"}));
    EXPECT_EQ(frame.windowTitle(), "Korvane - Korvane1:3*");

    // The numbers close up as windows close; the one left alone goes back
    // to the plain name, in the main window's title too.
    ASSERT_NO_FATAL_FAILURE(close_window_of(second));
    EXPECT_EQ(window_titles(frame, document), (std::vector<std::string>{"Korvane1:1*", "Korvane1:2*"}));
    EXPECT_EQ(frame.windowTitle(), "Korvane - Korvane1:2*");
    ASSERT_NO_FATAL_FAILURE(close_window_of(third));
    EXPECT_EQ(window_titles(frame, document), std::vector<std::string>{"Korvane1*"});
    EXPECT_EQ(listed_texts(frame), std::vector<std::string>{"&1 Korvane1*"});
    EXPECT_EQ(frame.windowTitle(), "Korvane - Korvane1*");
    EXPECT_EQ(app_.active_view(), first);

    // Another document's windows are numbered on their own.
    CPlakenorView* other = app_.new_document();
    ASSERT_TRUE(frame.run_command(services::ids::ID_WINDOW_NEW));
    EXPECT_EQ(window_titles(frame, other->document()), (std::vector<std::string>{"Korvane2:1", "Korvane2:2"}));
    EXPECT_EQ(window_titles(frame, document), std::vector<std::string>{"Korvane1*"});
    document.set_modified(false);
}

// The program ends while a closed window of a two-window document still
// waits to be deleted: its view then retitles the other window as the main
// window is taken down.
TEST_F(WindowMenu, ExitingWhileAClosedWindowAwaitsDeletionEndsCleanly)
{
    CMainFrame& frame = *app_.main_frame();
    ASSERT_TRUE(frame.run_command(services::ids::ID_WINDOW_NEW));
    ASSERT_TRUE(child_frame_of(app_.active_view())->close());
    ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 1);
    app_.ExitInstance();
}

TEST_F(WindowMenu, AWindowWithATitleOfItsOwnKeepsItAsTheOthersComeAndGo)
{
    CMainFrame& frame = *app_.main_frame();
    CPlakenorView* first = app_.active_view();
    ASSERT_NE(first, nullptr);
    CPlakenorView* tools = frame.OpenCreateToolsView();
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(frame.run_command(services::ids::ID_WINDOW_NEW));
    CPlakenorView* third = app_.active_view();
    EXPECT_EQ(child_frame_of(tools)->windowTitle(), "Korvane Create Tools View");
    EXPECT_EQ(child_frame_of(third)->windowTitle(), "Korvane1:3");
    ASSERT_NO_FATAL_FAILURE(close_window_of(first));
    EXPECT_EQ(child_frame_of(tools)->windowTitle(), "Korvane Create Tools View");
    EXPECT_EQ(child_frame_of(third)->windowTitle(), "Korvane1:2");
}

// With "Maximize new views" set, a window opens maximized; choosing
// another window from the Window menu after Tile Vertical leaves every
// window where the tiling put it.
TEST_F(WindowMenu, ActivatingATiledWindowKeepsTheTiling)
{
    CMainFrame& frame = *app_.main_frame();
    ASSERT_TRUE(COptionsHolder::GetGeneral().GetMaximizeViews());
    frame.resize(1024, 768);
    frame.show();
    CPlakenorView* first = app_.active_view();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(frame.run_command(services::ids::ID_WINDOW_NEW));
    CPlakenorView* second = app_.active_view();
    EXPECT_TRUE(child_frame_of(second)->isMaximized());
    ASSERT_TRUE(frame.run_command(services::ids::ID_TILE_VERTICAL));
    const QRect first_place = child_frame_of(first)->geometry();
    const QRect second_place = child_frame_of(second)->geometry();
    ASSERT_NE(first_place.left(), second_place.left());

    for (int chosen : {0, 1, 0}) {
        QMenu* menu = window_menu(frame);
        ASSERT_NE(menu, nullptr);
        emit menu->aboutToShow();
        listed_windows(*menu).at(static_cast<std::size_t>(chosen))->trigger();
        test_support::settle_events();
        EXPECT_EQ(app_.active_view(), chosen == 0 ? first : second);
        EXPECT_FALSE(child_frame_of(first)->isMaximized());
        EXPECT_FALSE(child_frame_of(second)->isMaximized());
        EXPECT_EQ(child_frame_of(first)->geometry(), first_place);
        EXPECT_EQ(child_frame_of(second)->geometry(), second_place);
    }
}

TEST_F(WindowMenu, CascadeLeavesEveryWindowAThirdOfTheAreaAndTheActiveOneOnTop)
{
    CMainFrame& frame = *app_.main_frame();
    frame.resize(1024, 768);
    frame.show();
    (void)app_.new_document();
    CPlakenorView* third = app_.new_document();
    ASSERT_TRUE(frame.run_command(shell::ID_WINDOW_CASCADE));
    const QSize area = frame.mdi_area()->viewport()->size();
    const QList<QMdiSubWindow*> windows = frame.mdi_area()->subWindowList();
    ASSERT_EQ(windows.size(), 3);
    for (QMdiSubWindow* window : windows) {
        EXPECT_GE(window->width() * 3, area.width()) << window->windowTitle().toStdString();
        EXPECT_GE(window->height() * 3, area.height()) << window->windowTitle().toStdString();
        EXPECT_FALSE(window->isMaximized());
    }
    EXPECT_EQ(app_.active_view(), third);
    // The active window is the last of the run: it overlaps every other.
    EXPECT_GT(child_frame_of(third)->geometry().topLeft().y(), windows[0]->geometry().topLeft().y());
}

TEST_F(WindowMenu, TheLastActivatedWindowStaysTheActiveDocumentsWhileTheMainWindowIsNotActive)
{
    CMainFrame& frame = *app_.main_frame();
    CPlakenorView* first = app_.active_view();
    ASSERT_NE(first, nullptr);
    CPlakenorView* second = app_.new_document();
    ASSERT_NE(second, first);
    // Switched between the documents as a user clicks their windows.
    for (CPlakenorView* chosen : {first, second, first}) {
        frame.mdi_area()->setActiveSubWindow(child_frame_of(chosen));
        // A floating panel or a dialog takes the activation from the main
        // window; the area then has no active window, only a current one.
        QEvent deactivate(QEvent::ApplicationDeactivate);
        QApplication::sendEvent(QApplication::instance(), &deactivate);
        ASSERT_EQ(frame.mdi_area()->activeSubWindow(), nullptr);
        EXPECT_EQ(app_.active_view(), chosen);
        EXPECT_EQ(app_.active_document(), &chosen->document());
    }
}

}  // namespace
