// Under a real display (xvfb-run), with real clicks in the program's window:
// a tool's panel closed by its own close button hides that panel alone, and
// the Part Manager takes the panels' place again at the next click on empty
// space in the view (or Escape with no tool). The menu of the dock and
// toolbar areas lists each panel's caption once and shows the panel chosen
// there as the tools show one.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDockWidget>
#include <QMenu>

#include <map>
#include <memory>
#include <string>

#include "view/corner_window_gl.h"

namespace {

using namespace shell;

class PanelCloseGl : public shell_test::CornerWindowGl {
protected:
    bool shown(int index) const { return app_.main_frame()->GetVariablesBar(index)->isVisible(); }
    int shown_count() const
    {
        int count = 0;
        for (int index = 1; index <= variables_bar_count; ++index)
            count += shown(index) ? 1 : 0;
        return count;
    }
    // A click on the view's background, far from the plate.
    void click_on_nothing()
    {
        QWidget* gl = view_->gl_widget();
        PlateWindowGl::click(QPoint(gl->width() - 10, 10));
    }
};

TEST_F(PanelCloseGl, ClosingAToolsPanelHidesItAloneAndThePartManagerComesBackOnAClickOnNothing)
{
    click_toolbar_button(services::ids::ID_CHAMFER);
    ASSERT_TRUE(shown(bar_chamfer));
    ASSERT_EQ(shown_count(), 1) << "one panel at a time";

    QDockWidget* chamfer = app_.main_frame()->GetVariablesBar(bar_chamfer);
    auto* close = chamfer->findChild<QAbstractButton*>("qt_dockwidget_closebutton");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isVisible());
    test_support::click_widget(*close);
    EXPECT_FALSE(shown(bar_chamfer));
    EXPECT_EQ(shown_count(), 0);
    EXPECT_TRUE(view_->tool_manager().IsToolActive(tool_chamfer)) << "the tool goes on without its panel";

    click_on_nothing();
    EXPECT_FALSE(view_->tool_manager().IsToolActive(tool_chamfer)) << "a click on nothing ends the tool";
    EXPECT_TRUE(shown(bar_part_manager)) << "the Part Manager back in the panels' place";
    EXPECT_EQ(app_.main_frame()->GetVariablesBarIndex(), bar_part_manager);
    EXPECT_EQ(shown_count(), 1);

    // Closed by its button too, it comes back at Escape with no tool.
    QDockWidget* tree = app_.main_frame()->GetVariablesBar(bar_part_manager);
    test_support::click_widget(*tree->findChild<QAbstractButton*>("qt_dockwidget_closebutton"));
    EXPECT_EQ(shown_count(), 0);
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view_->gl_widget(), &escape);
    test_support::settle_events();
    EXPECT_TRUE(shown(bar_part_manager));
    app_.ExitInstance();
}

TEST_F(PanelCloseGl, TheDockAreasMenuListsEachPanelOnceAndShowsTheOneChosen)
{
    // The frame owns the menu: let go of before the frame goes.
    std::unique_ptr<QMenu> menu(app_.main_frame()->createPopupMenu());
    ASSERT_NE(menu, nullptr);
    std::map<std::string, int> listed;
    QAction* chamfer_item = nullptr;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        EXPECT_FALSE(item->text().isEmpty()) << "every entry has a name";
        ++listed[item->text().toStdString()];
        if (item->text() == "Chamfer Variables")
            chamfer_item = item;
    }
    for (const auto& [text, count] : listed)
        EXPECT_EQ(count, 1) << text;
    for (const char* caption : {"Fillet Variables", "Chamfer Variables", "Punch Variables", "Sketch Plane",
                                "Measure Tool", "Bend", "Sketch Variables", "Dimension System", "Relief",
                                "Circular Pattern", "Rectangular Pattern", "Sketch Plane Definition",
                                "Designer Tools"})
        EXPECT_EQ(listed[caption], 1) << caption;

    ASSERT_NE(chamfer_item, nullptr);
    EXPECT_FALSE(chamfer_item->isChecked());
    chamfer_item->trigger();
    test_support::settle_events();
    menu.reset();
    EXPECT_TRUE(shown(bar_chamfer));
    EXPECT_EQ(app_.main_frame()->GetVariablesBarIndex(), bar_chamfer);
    EXPECT_EQ(shown_count(), 1) << "the others give it their place";
    app_.ExitInstance();
}

}  // namespace
