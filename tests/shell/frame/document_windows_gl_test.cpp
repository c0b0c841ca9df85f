// Under a real display (xvfb-run), with the mouse and keys of a user: two
// windows on the plate's document, the second opened through Window > New
// Window, are told apart by their numbers, in their title bars and in the
// Window menu. After Tile Vertical (Ctrl+V), a click into the other window,
// on the background of its 3D view or on its title bar, makes that window
// the active one and leaves both where the tiling put them, although
// "Maximize new views" is set (they are refitted to the area when a click
// shows a panel of another width). The clicks reach the main window as the
// window system delivers them, so Qt itself finds the window clicked.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

#include <ostream>
#include <string>
#include <vector>

#include "options/options_holder.h"
#include "shell/frame/child_frame.h"
#include "view/plate_window_gl.h"
#include "window_system_input.h"

namespace {

class DocumentWindowsGl : public shell_test::PlateWindowGl {
protected:
    void SetUp() override
    {
        PlateWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(bring_main_window_forward());
    }

    // The title the document's window numbered so shows.
    std::string numbered_title(int number) const
    {
        CPlakenorDoc& document = view_->document();
        return document.title() + ":" + std::to_string(number) + (document.is_modified() ? "*" : "");
    }

    // The rows naming the windows in the Window menu opened with the mouse,
    // which is closed again with Escape.
    std::vector<std::string> window_menu_rows()
    {
        QMenuBar* bar = app_.main_frame()->menuBar();
        for (QAction* title : bar->actions())
            if (title->text().remove('&') == "Window")
                test_support::click_widget(*bar, bar->actionGeometry(title).center());
        QMenu* menu = nullptr;
        if (!test_support::run_events_until([&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr && menu->isVisible();
            })) {
            ADD_FAILURE() << "the Window menu did not open";
            return {};
        }
        std::vector<std::string> rows;
        for (QAction* entry : menu->actions()) {
            if (entry->isSeparator())
                rows.clear();
            else
                rows.push_back(entry->text().toStdString());
        }
        test_support::press_key(*menu, Qt::Key_Escape);
        EXPECT_TRUE(test_support::run_events_until([] { return QApplication::activePopupWidget() == nullptr; }));
        return rows;
    }

    struct Places {
        QRect first;
        QRect second;
        bool operator==(const Places&) const = default;
        friend void PrintTo(const Places& p, std::ostream* out)
        {
            for (const QRect& r : {p.first, p.second})
                *out << "(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
        }
    };
    static Places places_of(CPlakenorView* first, CPlakenorView* second)
    {
        return {child_frame_of(first)->geometry(), child_frame_of(second)->geometry()};
    }
    static bool either_maximized(CPlakenorView* first, CPlakenorView* second)
    {
        return child_frame_of(first)->isMaximized() || child_frame_of(second)->isMaximized();
    }
};

TEST_F(DocumentWindowsGl, TheTwoWindowsHaveTheirOwnNamesAndAClickIntoEitherKeepsTheTiling)
{
    ASSERT_TRUE(COptionsHolder::GetGeneral().GetMaximizeViews()) << "a fresh profile maximizes new views";
    CPlakenorView* first = view_;
    CPlakenorView* second = open_new_window();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_TRUE(child_frame_of(second)->isMaximized()) << "a new view opens maximized";

    // Told apart by their numbers, in their title bars and in the Window menu.
    EXPECT_EQ(child_frame_of(first)->windowTitle().toStdString(), numbered_title(1));
    EXPECT_EQ(child_frame_of(second)->windowTitle().toStdString(), numbered_title(2));
    EXPECT_EQ(window_menu_rows(), (std::vector<std::string>{"&1 " + numbered_title(1), "&2 " + numbered_title(2)}));

    test_support::press_key_through_window(*second, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(test_support::run_events_until([&] { return !either_maximized(first, second); }))
        << "Tile Vertical left a window maximized";
    const Places tiled = places_of(first, second);
    const int area_height = app_.main_frame()->mdi_area()->viewport()->height();
    EXPECT_EQ(tiled.first.height(), area_height);
    EXPECT_EQ(tiled.second.height(), area_height);
    EXPECT_FALSE(tiled.first.intersects(tiled.second)) << "side by side";
    ASSERT_EQ(app_.active_view(), second);
    // A click at a point of a widget of the window to be activated; the
    // tiling must stand after it: the two side by side, in their order,
    // filling the window area as it is then (a click that shows a panel of
    // another width refits them to the area).
    const auto click_keeps_the_tiling = [&](QWidget& where, QPoint at, CPlakenorView* clicked, const char* what) {
        test_support::click_through_window(where, at);
        EXPECT_TRUE(test_support::run_events_until([&] { return app_.active_view() == clicked; }))
            << "the click " << what << " did not activate the window";
        test_support::settle_events();
        EXPECT_FALSE(either_maximized(first, second)) << what;
        const Places now = places_of(first, second);
        const QSize area = app_.main_frame()->mdi_area()->viewport()->size();
        EXPECT_EQ(now.first.height(), area.height()) << what;
        EXPECT_EQ(now.second.height(), area.height()) << what;
        EXPECT_EQ(now.first.width() + now.second.width(), area.width()) << what;
        EXPECT_EQ(now.first.left() < now.second.left(), tiled.first.left() < tiled.second.left()) << what;
        EXPECT_FALSE(now.first.intersects(now.second)) << what;
    };

    // A click on the background of the first window's 3D view, far from the
    // plate wherever it is drawn.
    QWidget* gl = first->gl_widget();
    const QPoint background(gl->width() - 10, 10);
    for (double x : {0.0, 100.0})
        for (double y : {0.0, plate_width_})
            for (double z : {0.0, plate_top}) {
                const QPoint corner = on_screen(x, y, z);
                EXPECT_TRUE(corner.x() < background.x() - 20 || corner.y() > background.y() + 20)
                    << "the plate's corner " << corner.x() << "," << corner.y() << " is drawn where the click lands";
            }
    click_keeps_the_tiling(*gl, background, first, "on the view's background");

    // A click on the second window's title bar, above its view.
    QMdiSubWindow* second_frame = child_frame_of(second);
    const int title_bar = second_frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, second_frame);
    const QPoint on_title(second_frame->width() / 2, title_bar / 2);
    ASSERT_LT(on_title.y(), second->geometry().top()) << "the point is on the view, not on the title bar";
    click_keeps_the_tiling(*second_frame, on_title, second, "on the title bar");
}

}  // namespace
