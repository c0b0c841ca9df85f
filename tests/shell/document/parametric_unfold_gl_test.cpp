// Under a real display (xvfb-run), as a new user goes: open a STEP part,
// tick "Create parametric part" on the Unfolder tab of Tools > Options, pick
// the first leg with the mouse and press Unfold. The part is built of
// features (sketches, a flange bend and a punch per hole) without a word and
// one Undo takes it away. With the box ticked off again and the unfold tool
// ended by Escape (the undone part's faces may be unfolded again then), the
// same clicks build the plain part with the same flat pattern.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <numbers>
#include <tuple>
#include <filesystem>
#include <string>
#include <vector>

#include "bent_plate_step.h"
#include "dialogs/options/options_sheet_dialog.h"
#include "dialogs/unfold/unfold_dialog_sheet.h"
#include "dialogs/unfold/unfold_page.h"
#include "event_waits.h"
#include "widget_clicks.h"
#include "model/design/feature.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_unfolder.h"
#include "platform/services/command_ids.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/gl/gl_widget.h"
#include "program_start.h"
#include "qt_test_application.h"
#include "sheet_metal_parts.h"
#include "shell/document/document.h"
#include "shell/document/document_unfold_sheet.h"
#include "shell/frame/application.h"
#include "shell/frame/command_routing.h"
#include "shell/frame/main_frame.h"
#include "shell/view/document_view.h"
#include "sketch/construction_bend_line.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "punch/punch_feature.h"
#include "united_sheet_area.h"
#include "window_of_kind.h"

namespace {

// The Options sheet as the user goes through it: the Unfolder tab, a click
// where the check box is drawn, OK.
void click_create_parametric_part(bool ticked_before)
{
    auto* sheet = dynamic_cast<dialogs::COptionsSheetDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    auto* tabs = sheet->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    int unfolder = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove('&') == "Unfolder")
            unfolder = i;
    ASSERT_GE(unfolder, 0);
    test_support::click_widget(*tabs, tabs->tabRect(unfolder).center());
    auto* parametric = sheet->findChild<QCheckBox*>("create_parametric_part");
    ASSERT_NE(parametric, nullptr);
    ASSERT_TRUE(parametric->isVisible());
    ASSERT_EQ(parametric->isChecked(), ticked_before);
    test_support::click_widget(*parametric, QPoint(parametric->height() / 2, parametric->height() / 2));
    EXPECT_EQ(parametric->isChecked(), !ticked_before);
    QPushButton* ok = nullptr;
    for (QPushButton* button : sheet->findChildren<QPushButton*>())
        if (button->text().remove('&') == "OK")
            ok = button;
    ASSERT_NE(ok, nullptr);
    test_support::click_widget(*ok);
}

// A click on the 3D window's drawing where the model position is seen.
void click_in_view(CPlakenorView& view, const SPAposition& at)
{
    QWidget* gl = view.gl_widget();
    const vm_view_point seen = view.vis_view().project_to_view({at.x(), at.y(), at.z()});
    const QPointF pixel(std::round(seen.x), std::round(seen.y));
    for (const auto& [type, button, held] :
         {std::tuple{QEvent::MouseMove, Qt::NoButton, Qt::MouseButtons(Qt::NoButton)},
          std::tuple{QEvent::MouseButtonPress, Qt::LeftButton, Qt::MouseButtons(Qt::LeftButton)},
          std::tuple{QEvent::MouseButtonRelease, Qt::LeftButton, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent event(type, pixel, gl->mapToGlobal(pixel), button, held, Qt::NoModifier);
        QApplication::sendEvent(gl, &event);
        test_support::settle_events();
    }
}

// The construction bend lines drawn on the part's sketch planes.
int construction_bend_lines(smpart* part)
{
    int drawn = 0;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
        if (!is_sketch_plane(f))
            continue;
        for (construction_entity* e = static_cast<sketch_plane*>(f)->get_ConstructionEntity(); e != nullptr;
             e = e->get_NextConstructionEntity())
            drawn += is_construction_bend_line(e) ? 1 : 0;
    }
    return drawn;
}

TEST(ParametricUnfoldGl, TickedInOptionsTheUnfoldBuildsFeaturesAndAfterUndoThePlainBuildGivesTheSameFlat)
{
    ensure_test_application();
    services::ScopedTestProfile profile;
    services::ScopedTestFolders folders;
    shell_test::use_program_data(folders);

    const std::filesystem::path step = folders.user_folder() / "bracket_p.step";
    SheetPart plate;
    ASSERT_TRUE(shell_test::write_bent_plate_step(step, KVX_TRANS_PROGRAM, plate));

    CPlakenorApp app;
    ASSERT_TRUE(app.InitInstance({QString::fromStdString(step.string())}));
    CMainFrame& frame = *app.main_frame();
    frame.resize(1200, 800);
    ASSERT_TRUE(
        test_support::run_events_until([&] { return frame.windowHandle() && frame.windowHandle()->isExposed(); }));
    CPlakenorDoc* document = app.active_document();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->imported_bodies().size(), 1u);

    QTimer::singleShot(0, [] { click_create_parametric_part(false); });
    ASSERT_TRUE(frame.run_command(shell::ID_OPTIONS));
    ASSERT_EQ(COptionsHolder::GetUnfolder().m_blnCreateParametricPart, 1);
    EXPECT_EQ(services::SettingsProfile::current().get_int("OptionsUnfolder", "m_blnCreateParametricPart", 0), 1);

    // Unfold as the user starts it: the 3D window clicked where it shows
    // nothing (after an unfold the flat window is the active one), Escape to
    // leave a tool still running there, Zoom Extents, Unfold, the first leg
    // clicked, the Unfold button. The main window has the keyboard, as on a
    // desktop, so that a click brings its window forward.
    const auto unfold_first_leg = [&]() -> smpart* {
        CPlakenorView* model_view = shell_test::first_window_of_kind(frame, shell::view_model);
        if (model_view == nullptr)
            return nullptr;
        frame.activateWindow();
        test_support::run_events_until([&] { return frame.isActiveWindow(); });
        test_support::click_widget(*model_view->gl_widget(), QPoint(4, 4));
        QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(model_view->gl_widget(), &escape);
        test_support::settle_events();
        if (app.active_view() != model_view || !frame.run_command(services::ids::ID_ZOOM_EXTENTS) ||
            !frame.run_command(services::ids::ID_UNFOLD))
            return nullptr;
        dialogs::CUnfoldDialogSheet* unfolding = document->unfold_sheet_slot().sheet();
        if (unfolding == nullptr)
            return nullptr;
        test_support::settle_events();
        click_in_view(*model_view, plate.left_skin_probes.front());
        EXPECT_EQ(unfolding->ActivePageIndex(), 1) << unfolding->GetMessageText();
        QPushButton* unfold = unfolding->Page(1).findChild<QPushButton*>("unfold");
        if (unfold == nullptr)
            return nullptr;
        test_support::click_widget(*unfold);
        return document->root()->get_FirstSMPart();
    };
    smpart* part = unfold_first_leg();
    dialogs::CUnfoldDialogSheet* sheet = document->unfold_sheet_slot().sheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(part, nullptr) << sheet->Page(1).Message();
    EXPECT_EQ(sheet->Page(1).Message(), "") << "a parametric part is built without a notice";
    std::vector<std::string> kinds;
    for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        kinds.emplace_back(f->type_name());
    EXPECT_EQ(kinds, (std::vector<std::string>{"sketch_plane", "sketch_feature", "flange_bend_feature", "sketch_plane",
                                               "sketch_feature", "punch_feature", "punch_feature", "punch_feature"}));
    EXPECT_EQ(construction_bend_lines(part), 1) << "the flange bend draws its construction bend line";

    // The flat pattern is the developed plate less its three holes: legs 50
    // and 30 joined by a bend of inner radius 3 and thickness 2, width 40.
    const double holes = std::numbers::pi * (2.5 * 2.5 + 2.5 * 2.5 + 4.0 * 4.0);
    const double area = flat_pattern_measure::united_sheet_area(part);
    EXPECT_GT(area, 40.0 * (80.0 + 3.0 * std::numbers::pi / 2.0) - holes);
    EXPECT_LT(area, 40.0 * (80.0 + 5.0 * std::numbers::pi / 2.0) - holes);
    EXPECT_NE(shell_test::first_window_of_kind(frame, shell::view_flat_pattern), nullptr);

    // One Undo, as the Edit menu runs it: the part is gone.
    ASSERT_TRUE(frame.run_command(services::ids::ID_UNDO));
    test_support::settle_events();
    EXPECT_EQ(document->root()->get_FirstSMPart(), nullptr);

    // The box ticked off again: the same clicks build the plain part, of
    // flats and bends, with the same flat pattern.
    QTimer::singleShot(0, [] { click_create_parametric_part(true); });
    ASSERT_TRUE(frame.run_command(shell::ID_OPTIONS));
    ASSERT_EQ(COptionsHolder::GetUnfolder().m_blnCreateParametricPart, 0);
    smpart* plain = unfold_first_leg();
    ASSERT_NE(plain, nullptr) << sheet->Page(1).Message();
    bool features_made = false;
    for (feature* f = plain->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        features_made = features_made || is_sketch_feature(f) || is_punch_feature(f);
    EXPECT_FALSE(features_made) << "the plain part is made of flats and bends";
    EXPECT_NEAR(flat_pattern_measure::united_sheet_area(plain), area, 1e-6);
    app.ExitInstance();
}

}  // namespace
