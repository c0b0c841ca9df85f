// Under a real display (xvfb-run): the menus and dialogs of the user's
// steps table (user_steps_gl.h): a bend's angle through its menu, typed and
// applied, typed as it was, left untouched with OK, refused, or typed and
// left with Escape; File > Document Properties with a comment typed and
// Cancel; File > Export DXF of the flat pattern closed; Create Flange
// Settings with the plate's side picked and a length typed, left by Done,
// Escape or its close box. A dialog left by Cancel or Close records nothing
// and keeps the step to redo. (Drags: user_steps_drags_gl_test.cpp; panels:
// user_steps_panels_gl_test.cpp; the Edit Bend dialog:
// user_steps_edit_bend_gl_test.cpp.)

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

#include "back_edge_flange_gl.h"
#include "bend_menu_angle_gl.h"
#include "document_properties_answer.h"
#include "features/flange_bend_feature.h"
#include "flange_dialog_gl.h"
#include "model/objects/bend_object.h"
#include "model/objects/mapping_attribs.h"
#include "platform/services/command_ids.h"
#include "platform/services/messages.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/view/view.h"
#include "tools/single_pick.h"
#include "tools/tool_manager.h"
#include "user_steps_gl.h"
#include "widget_clicks.h"

namespace user_step_menus {

class MenuRoads : public shell_test::UserStepsGl {
public:
    // ---- the bend's menu: Edit Dimension

    void make_flange()
    {
        const flange_creation::Result made = shell_test::back_edge_flange(part(), plate_width_);
        ASSERT_TRUE(made.ok) << made.why;
        bend_ = made.bend;
        test_support::settle_events();
    }
    void bend_menu_angle(const char* angle)
    {
        const shell_test::BendMenuAngleEdit seen = shell_test::edit_bend_angle_by_menu(*view_, *bend_, angle);
        ASSERT_TRUE(seen.dialog_seen);
    }
    void bend_angle_45()
    {
        ASSERT_NO_FATAL_FAILURE(bend_menu_angle("45"));
        EXPECT_DOUBLE_EQ(bend_->get_BendObject()->get_Angle(), 45.0);
    }
    void bend_angle_180_refused()
    {
        services::ScopedMessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(bend_menu_angle("180"));
        EXPECT_EQ(messages->message_box_count(), 1u) << "the refusal says why";
        EXPECT_DOUBLE_EQ(bend_->get_BendObject()->get_Angle(), 90.0);
    }
    // The angle it has typed again, then Return: OK with nothing changed.
    void bend_angle_same()
    {
        ASSERT_NO_FATAL_FAILURE(bend_menu_angle("90"));
        EXPECT_DOUBLE_EQ(bend_->get_BendObject()->get_Angle(), 90.0);
    }
    // The dialog's OK clicked with the mouse, its value untouched.
    void bend_angle_ok_untouched()
    {
        const shell_test::BendMenuAngleEdit seen =
            shell_test::answer_bend_menu_dialog(*view_, *bend_, [](QDialog& dialog, QWidget&) {
                QPushButton* ok = nullptr;
                for (QPushButton* button : dialog.findChildren<QPushButton*>())
                    if (button->text().remove('&') == "OK")
                        ok = button;
                ASSERT_NE(ok, nullptr);
                test_support::click_widget(*ok);
            });
        ASSERT_TRUE(seen.dialog_seen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "OK left the dialog open";
        EXPECT_DOUBLE_EQ(bend_->get_BendObject()->get_Angle(), 90.0);
    }
    // 45 typed over the angle, then Escape: the dialog (which has an OK
    // button only) is left without its answer.
    void bend_angle_escaped()
    {
        const shell_test::BendMenuAngleEdit seen =
            shell_test::answer_bend_menu_dialog(*view_, *bend_, [](QDialog&, QWidget& into) {
                QTest::keyClicks(&into, "45");
                QTest::keyClick(&into, Qt::Key_Escape);
            });
        ASSERT_TRUE(seen.dialog_seen);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Escape left the dialog open";
        EXPECT_DOUBLE_EQ(bend_->get_BendObject()->get_Angle(), 90.0);
    }

    // ---- File menu dialogs

    void comment_cancelled()
    {
        ASSERT_TRUE(shell_test::answer_document_properties("for the rack", "cancel", [&] {
            choose_from_the_menu_bar("File", "Document Properties...");
        })) << "Document Properties did not come";
    }
    // The flat pattern's window (its toolbar button), File > Export DXF,
    // the dialog's Close.
    void export_dxf_closed()
    {
        click_toolbar_button(services::ids::ID_FLAT_PATTERN);
        bool closed = false;
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || closed || !dialog->isVisible())
                return;
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text().remove('&') == "Close" && !closed) {
                    closed = true;
                    answering.stop();
                    test_support::click_widget(*button);
                }
        });
        answering.start(20);
        QAction* export_dxf = app_.main_frame()->action(services::ids::ID_EXPORT_DXF);
        ASSERT_NE(export_dxf, nullptr);
        ASSERT_TRUE(test_support::run_events_until([export_dxf] { return export_dxf->isEnabled(); }));
        choose_from_the_menu_bar("File", export_dxf->text().remove('&'));
        ASSERT_TRUE(test_support::run_events_until([&] { return closed; })) << "Export DXF did not open";
        test_support::settle_events();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Close closed the dialog";
    }

    // ---- Create Flange Settings

    int feature_count() const
    {
        int n = 0;
        for (feature* f = part()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            ++n;
        return n;
    }
    // The dialog left as `leave` leaves it: no flange built, the tool ended,
    // the dialog gone.
    void flange_dialog_left(const std::function<void(dialogs::CDialogCreateFlangeSettings&)>& leave)
    {
        const int features = feature_count();
        dialogs::CDialogCreateFlangeSettings* dialog = flange_dialog_ready();
        ASSERT_NE(dialog, nullptr);
        leave(*dialog);
        test_support::settle_events();
        EXPECT_EQ(feature_count(), features) << "a flange was built";
        EXPECT_FALSE(dialog->isVisible()) << "the dialog stayed";
        EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none) << "the flange tool goes on";
    }
    void flange_dialog_done()
    {
        flange_dialog_left([](dialogs::CDialogCreateFlangeSettings& dialog) {
            auto* done = dialog.findChild<QPushButton*>("button1891");
            ASSERT_NE(done, nullptr);
            test_support::click_widget(*done);
        });
    }
    void flange_dialog_escaped()
    {
        flange_dialog_left([](dialogs::CDialogCreateFlangeSettings& dialog) {
            auto* length = dialog.findChild<QLineEdit*>("edit1853");
            ASSERT_NE(length, nullptr);
            QTest::keyClick(length, Qt::Key_Escape);
        });
    }
    void flange_dialog_closed()
    {
        flange_dialog_left([](dialogs::CDialogCreateFlangeSettings& dialog) { dialog.close(); });
    }

    flange_bend_feature* bend_ = nullptr;
};

using Row = shell_test::StepRowOf<MenuRoads>;
using R = MenuRoads;

class UserStepRows : public MenuRoads, public ::testing::WithParamInterface<Row> {};

TEST_P(UserStepRows, OneStepForAChangeAndNoneForNothingTheRedoListKept) { check_row(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Changes, UserStepRows,
                         ::testing::Values(Row{"bend_menu_angle", &R::make_flange, &R::bend_angle_45, true}),
                         shell_test::row_name<Row>);

INSTANTIATE_TEST_SUITE_P(
    NoChanges, UserStepRows,
    ::testing::Values(Row{"bend_menu_angle_180_refused", &R::make_flange, &R::bend_angle_180_refused, false},
                      Row{"bend_menu_angle_same", &R::make_flange, &R::bend_angle_same, false},
                      Row{"bend_menu_angle_ok_untouched", &R::make_flange, &R::bend_angle_ok_untouched, false},
                      Row{"bend_menu_angle_escaped", &R::make_flange, &R::bend_angle_escaped, false},
                      Row{"document_properties_cancelled", nullptr, &R::comment_cancelled, false},
                      Row{"export_dxf_closed", nullptr, &R::export_dxf_closed, false},
                      Row{"flange_dialog_done", nullptr, &R::flange_dialog_done, false},
                      Row{"flange_dialog_escaped", nullptr, &R::flange_dialog_escaped, false},
                      Row{"flange_dialog_closed", nullptr, &R::flange_dialog_closed, false}),
    shell_test::row_name<Row>);

}  // namespace user_step_menus
