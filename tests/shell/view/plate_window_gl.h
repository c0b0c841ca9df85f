#pragma once
// The start the view's OpenGL tests share: the program's main window shown
// and exposed, and a 100 x 50 x 2 plate (or another width) made through
// Create Sketch, its corner at the origin and its top face at z 2 (inner
// radius as the dialog offers it unless the test asks for another); and what
// they drive the window with: a front close-up, the pixel a model position
// is seen at, mouse events, clicks on panel widgets and toolbar buttons,
// typing, the plate's sketch and the part's features of a kind, and a
// square sketched on a plane.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QWindow>

#include <cmath>
#include <utility>
#include <vector>

#include "event_waits.h"
#include "widget_clicks.h"
#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"
#include "platform/services/command_ids.h"
#include "platform/services/neighbour_slot.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "shell/document/document.h"
#include "shell/frame/application.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "tools/sketch_tool.h"
#include "tools/sketch_tool_seams.h"

namespace shell_test {

// The part's features of a kind, in order.
template <class T>
std::vector<T*> features_of(smpart* part)
{
    std::vector<T*> found;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (auto* kind = dynamic_cast<T*>(f))
            found.push_back(kind);
    return found;
}

// Create Sketch answered with the plate.
struct PlateChosen : CreateSketchDialog {
    explicit PlateChosen(double plate_width, double plate_radius = CreateSketchChoices{}.inner_radius)
        : width(plate_width), radius(plate_radius)
    {}
    double width;
    double radius;

    CreateSketchAnswer run(CreateSketchChoices& choices, bool) override
    {
        choices = {};
        choices.sketch_type = vm_qvl_sketch_tool::sketch_rectangle;
        choices.length = 100.0;
        choices.width = width;
        choices.thickness = 2.0;
        choices.inner_radius = radius;
        return CreateSketchAnswer::ok;
    }
};

// A test whose program runs in a profile and folders of its own; SetUp
// leaves view_ on the shown window holding the plate (100 x 50 unless the
// test asks for another width) and root_ on the window's model.
class PlateWindowGl : public ::testing::Test {
protected:
    explicit PlateWindowGl(double plate_width = 50.0, double plate_radius = CreateSketchChoices{}.inner_radius)
        : plate_width_(plate_width), plate_radius_(plate_radius)
    {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start_program());
        ASSERT_NO_FATAL_FAILURE(make_plate());
    }

    // The program started in the test's profile and folders, its main
    // window shown and exposed; view_ on the window it opened (a new
    // document's when it opened none).
    void start_program()
    {
        use_program_data(folders_);
        ASSERT_TRUE(app_.InitInstance({}));
        view_ = app_.active_view();
        if (view_ == nullptr)
            view_ = app_.new_document();
        ASSERT_NE(view_, nullptr);
        ASSERT_NE(view_->gl_widget(), nullptr);
        app_.main_frame()->resize(900, 700);
        ASSERT_TRUE(test_support::run_events_until(
            [&] { return app_.main_frame()->windowHandle() && app_.main_frame()->windowHandle()->isExposed(); }));
    }

    // The main window given the keyboard, as on a desktop where the user
    // works in it: only then does a click bring a document window forward
    // and does Ctrl+Tab reach the document windows.
    void bring_main_window_forward()
    {
        CMainFrame& frame = *app_.main_frame();
        frame.activateWindow();
        ASSERT_TRUE(test_support::run_events_until([&] { return frame.isActiveWindow(); }))
            << "the main window did not become the active window";
    }

    // The plate made through Create Sketch in view_'s document; root_ on
    // its model.
    void make_plate()
    {
        PlateChosen dialog{plate_width_, plate_radius_};
        ScopedNeighbour<CreateSketchDialog> chosen{&dialog};
        ASSERT_TRUE(view_->tool_manager().OnCommand(services::ids::ID_CREATE_SKETCH));
        ASSERT_NE(view_->document().root()->get_FirstSMPart(), nullptr);
        root_ = view_->document().root();
    }

    // The folders the program runs in: a test saves into user_folder().
    const services::ScopedTestFolders& folders() const { return folders_; }

    // The plate seen from the front (z up) and brought close, so that its
    // 2 thick side shows as a strip many pixels high.
    void look_at_the_front_close()
    {
        view_->ApplyPreset(5);
        view_->ZoomExtentsImmediate(true);
        view_->vis_view().camera().Zoom(6.0);
        view_->RefreshCamera();
        test_support::settle_events();
    }

    // The plate's top face, where a pick on the plate lands unless a test
    // names another height.
    static constexpr double plate_top = 2.0;

    // The pixel of the window's drawing where a model position is seen.
    QPoint on_screen(double x, double y, double z = plate_top) const
    {
        const vm_view_point seen = view_->vis_view().project_to_view({x, y, z});
        return {static_cast<int>(std::lround(seen.x)), static_cast<int>(std::lround(seen.y))};
    }
    QPoint on_screen(const SPAposition& p) const { return on_screen(p.x(), p.y(), p.z()); }

    // A mouse event on the window's drawing, at a pixel of it, then the
    // events it causes settled.
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* gl = view_->gl_widget();
        QMouseEvent event(type, QPointF(at), gl->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(gl, &event);
        test_support::settle_events();
    }
    void hover(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void click(QPoint at)
    {
        hover(at);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    // The last sketch of the window's part: the plate's unless the test has
    // sketched more; null when there is none.
    sketch_feature* plate_sketch() const
    {
        sketch_feature* found = nullptr;
        for (feature* f = root_->get_FirstSMPart()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (is_sketch_feature(f))
                found = static_cast<sketch_feature*>(f);
        return found;
    }

    // A square plate of the given side sketched on the plane, its first
    // corner at `corner`; null when it could not be made.
    static sketch_feature* add_square(smpart* part, ENTITY* plane, const SPAposition& corner, double side)
    {
        sketch_feature* square = nullptr;
        if (!api_qvl_create_sketch_feature(part, plane, &square).ok())
            return nullptr;
        const outcome drawn = api_run([&] {
            square->reset_Vertices();
            square->set_VertexCount(4);
            const SPAvector steps[] = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
            for (int i = 0; i < 4; ++i)
                square->move_Vertex(i, corner + steps[i]);
            square->create_VertexDimensions(4);
        });
        return drawn.ok() && square->rebuild_Wire(true).ok() ? square : nullptr;
    }

    // A click on the command's button in the first shown toolbar that has
    // it, once the toolbars' periodic refresh has enabled it. A toolbar
    // squeezed by the others keeps its last buttons behind its extension
    // arrow: that is clicked first, as a user opens it.
    void click_toolbar_button(int command)
    {
        QAction* action = app_.main_frame()->action(command);
        ASSERT_NE(action, nullptr) << command;
        ASSERT_TRUE(test_support::run_events_until([action] { return action->isEnabled(); })) << command;
        const QList<QToolBar*> bars = app_.main_frame()->findChildren<QToolBar*>();
        for (QToolBar* bar : bars)
            if (QWidget* button = bar->widgetForAction(action); button != nullptr && button->isVisible()) {
                test_support::click_widget(*button);
                return;
            }
        for (QToolBar* bar : bars) {
            QWidget* button = bar->widgetForAction(action);
            auto* extension = bar->findChild<QWidget*>("qt_toolbar_ext_button");
            if (button == nullptr || !bar->isVisible() || extension == nullptr || !extension->isVisible())
                continue;
            test_support::click_widget(*extension);
            if (test_support::run_events_until([button] { return button->isVisible(); })) {
                test_support::click_widget(*button);
                return;
            }
        }
        ADD_FAILURE() << "no shown toolbar button for " << command;
    }

    // A click with the mouse on a menu's entry in the menu bar, then on
    // the item of the menu that opens.
    void choose_from_the_menu_bar(const QString& menu_title, const QString& item_text)
    {
        QMenuBar* bar = app_.main_frame()->menuBar();
        ASSERT_NE(bar, nullptr);
        QAction* title = nullptr;
        for (QAction* action : bar->actions())
            if (action->text().remove('&') == menu_title)
                title = action;
        ASSERT_NE(title, nullptr) << menu_title.toStdString();
        test_support::click_widget(*bar, bar->actionGeometry(title).center());
        QMenu* menu = nullptr;
        ASSERT_TRUE(test_support::run_events_until([&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        })) << "the menu did not open";
        QAction* item = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().remove('&') == item_text)
                item = action;
        ASSERT_NE(item, nullptr) << item_text.toStdString();
        test_support::click_widget(*menu, menu->actionGeometry(item).center());
    }

    // A second window on the document through Window, New Window, chosen
    // with the mouse: it becomes the active one, and is handed out (null,
    // with the failure told, when none opened).
    CPlakenorView* open_new_window()
    {
        const std::size_t windows = view_->document().display().views().size();
        choose_from_the_menu_bar("Window", "New Window");
        if (!test_support::run_events_until(
                [&] { return view_->document().display().views().size() == windows + 1; })) {
            ADD_FAILURE() << "New Window opened no second window on the document";
            return nullptr;
        }
        return app_.active_view();
    }

    // Ctrl+A and the text, key by key, into the field, as a user types it.
    static void type_into(QLineEdit* field, const QString& text) { test_support::type_text(*field, text); }

private:
    // The application object first: the profile and folders need it.
    struct ApplicationFirst {
        ApplicationFirst() { ensure_test_application(); }
    } first_;
    services::ScopedTestProfile profile_;
    services::ScopedTestFolders folders_;

protected:
    double plate_width_;
    double plate_radius_;
    CPlakenorApp app_;
    CPlakenorView* view_ = nullptr;
    // The window's model, once SetUp has made the plate.
    smpart_manager* root_ = nullptr;
};

}  // namespace shell_test
