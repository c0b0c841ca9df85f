// The Window menu lists the open windows, numbered, the active one checked,
// and choosing one brings it to the front.

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"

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

TEST(WindowMenu, ListsTheOpenWindowsAndActivatesTheChosenOne)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);
    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({}));
    CMainFrame& frame = *app.main_frame();
    CPlakenorView* second = app.new_document();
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
    EXPECT_EQ(app.active_view()->windowTitle(), "Korvane1");
    app.ExitInstance();
}

}  // namespace
