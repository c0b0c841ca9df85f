// A right click on a flange bend in a model's window (offscreen): the menu
// that pops up holds the bend's own items and popups with the current
// choices checked and the "Feature" popup; an item chosen in a popup runs
// the bend's command, and undo takes the model back to its saved text.

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "flange_bend_test_support.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "model_test_support.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/input/input_event.h"
#include "platform/vm/start/vm_start_up.h"
#include "platform/vm/view/view.h"
#include "qt_test_application.h"
#include "session/feature_kinds_of_layers.h"
#include "shell/document/document.h"
#include "shell/document/document_commands.h"
#include "shell/view/document_view.h"
#include "shell/view/view_kinds.h"

namespace {

namespace ids = services::ids;

// The menu as lines "popup/text", a checked item marked "*", a separator
// "-".
std::vector<std::string> lines_of(const QMenu& menu, const std::string& popup = {})
{
    std::vector<std::string> lines;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.push_back(popup + "-");
        } else if (auto* inner = action->menu<QMenu*>()) {
            const std::vector<std::string> more = lines_of(*inner, popup + action->text().toStdString() + "/");
            lines.insert(lines.end(), more.begin(), more.end());
        } else {
            lines.push_back(popup + action->text().toStdString() + (action->isChecked() ? "*" : ""));
        }
    }
    return lines;
}

// What the user saw of the next context menu, and the item chosen in it.
struct MenuVisit {
    bool shown = false;
    std::vector<std::string> lines;
};

// Once the next menu is up: writes it down, then walks the path of texts
// (a popup, then its item) as the keyboard does and presses Return on the
// last; a text not found closes the menu with nothing chosen.
void choose_in_next_menu(std::vector<std::string> path, MenuVisit& visit)
{
    QTimer::singleShot(0, [path = std::move(path), &visit] {
        auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (top == nullptr)
            return;
        visit.shown = true;
        visit.lines = lines_of(*top);
        QMenu* menu = top;
        for (std::size_t i = 0; i < path.size(); ++i) {
            QAction* found = nullptr;
            for (QAction* action : menu->actions())
                if (action->text().toStdString() == path[i])
                    found = action;
            if (found == nullptr) {
                top->close();
                return;
            }
            menu->setActiveAction(found);
            if (i + 1 < path.size()) {
                menu = found->menu<QMenu*>();
                if (menu == nullptr) {
                    top->close();
                    return;
                }
            }
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
    });
}

class ViewContextMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_test_application();
        vm_start_up();
        ASSERT_TRUE(document->OnNewDocument("Menus"));
        root = document->root();
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 3.0, "Part").ok());
        made = flange_test::make_flanged_plate(part, 3.0, 20.0,
                                               {flange_placement::two_distances, 10.0, 10.0, 50.0, 0.0, 0.0});
        ASSERT_NE(made.bend, nullptr);
        made.bend->set_ShowDisplayObjects(true);
        view = new CPlakenorView(document, shell::view_flat_pattern);
        ASSERT_FALSE(view->failed());
        view->vis_view().FitToAll();
    }
    void TearDown() override
    {
        delete view;
        active.reset();
        document.reset();
    }

    // Right press and release on the middle of the bend zone's outline.
    void right_click_on_the_bend()
    {
        const std::array<SPAposition, 4>& c = made.bend->get_Corners();
        const vm_vec3 middle{(c[0].x() + c[1].x() + c[2].x() + c[3].x()) / 4.0,
                             (c[0].y() + c[1].y() + c[2].y() + c[3].y()) / 4.0, 0.0};
        const vm_view_point at = view->vis_view().project_to_view(middle);
        const int x = static_cast<int>(at.x + 0.5);
        const int y = static_cast<int>(at.y + 0.5);
        view->OnMouse(vm_mouse_press, vm_button_right, x, y, view_button_right);
        view->OnMouse(vm_mouse_release, vm_button_right, x, y, 0);
    }

    objects_test::constant_k_factor k_half{50};
    services::ScopedMessageRecorder messages;
    session::LayerFeatureKinds kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_installed{&kinds};
    PartRegeneration regeneration;
    ScopedNeighbour<RegenerationNeighbour> regeneration_installed{&regeneration};
    std::shared_ptr<CPlakenorDoc> document = std::make_shared<CPlakenorDoc>();
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    std::unique_ptr<model_test::active_root> active;
    flange_test::FlangedPlate made;
    CPlakenorView* view = nullptr;
};

TEST_F(ViewContextMenu, ABendsMenuChangesItsModeAndUndoTakesItBack)
{
    history_manager* history = root->get_HistoryManager();
    const std::string before = model_test::save_text_undated(root);

    MenuVisit visit;
    choose_in_next_menu({"Dimension", "Width"}, visit);
    right_click_on_the_bend();
    ASSERT_TRUE(visit.shown);
    // The picked bend's own part of the menu comes first, closed by a
    // separator; the tools' items in tool order (the flange tool's "Create
    // Flange", the sketch tool's "Create Sketch..."), then the view's follow.
    const std::vector<std::string> own{
        "Edit Dimension",
        "Dimension/Distance & Width",
        "Dimension/Width",
        "Dimension/Width & Distance",
        "Dimension/Two Distances*",
        "Feature/Display objects*",
        "Feature/Show All",
        "Feature/Edit...",
        "Feature/Delete Feature...",
        "-",
        "Create Flange",
        "Create Sketch...",
    };
    ASSERT_GE(visit.lines.size(), own.size());
    EXPECT_EQ(std::vector<std::string>(visit.lines.begin(), visit.lines.begin() + static_cast<long>(own.size())), own);
    EXPECT_NE(std::find(visit.lines.begin() + static_cast<long>(own.size()), visit.lines.end(), "Zoom Extents"),
              visit.lines.end());

    // "Width" puts the width of 50 in the middle of the 100 edge: the bend
    // runs from 25 to 75 along it.
    EXPECT_EQ(made.bend->get_DimensionMode(), flange_placement::width_only);
    EXPECT_NEAR(made.bend->get_Dimensions().distance1, 25.0, 1e-9);
    EXPECT_NEAR(made.bend->get_Dimensions().distance2, 25.0, 1e-9);
    EXPECT_NEAR((made.bend->get_StartPosition() - made.bend->get_EndPosition()).len(), 100.0, 1e-9);
    EXPECT_NEAR((made.bend->get_Corners()[3] - made.bend->get_Corners()[0]).len(), 50.0, 1e-9);
    EXPECT_NE(model_test::save_text_undated(root), before);

    // Undo as the Edit menu runs it for the window.
    ASSERT_TRUE(shell::DocumentCommands(view).on_command(ids::ID_UNDO));
    EXPECT_EQ(made.bend->get_DimensionMode(), flange_placement::two_distances);
    history->clear_RedoList();
    EXPECT_TRUE(model_test::save_text_undated(root) == before);
}

}  // namespace
