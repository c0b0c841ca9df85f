// Under a real display (xvfb-run): the panels of the user's steps table
// (user_steps_gl.h): the Sketch Plane Definition, Bend, Relief, Fillet,
// Chamfer, Sketch Variables and Punch panels docked for their feature, values
// typed key by key and Apply clicked with the mouse. A good value is one
// step; letters, an empty field, a huge value or a corner that cannot go
// where it was typed are refused in the program's words naming the field,
// and leave the history and the file as they were.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include <initializer_list>
#include <string>
#include <utility>

#include "back_edge_flange_gl.h"
#include "box_answers.h"
#include "dialogs/panels/sketch_variables_bar.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "features/flange_bend_feature.h"
#include "features/relief_feature.h"
#include "model/neighbours/panels_neighbour.h"
#include "model/objects/bend_object.h"
#include "shell/frame/frame_panels.h"
#include "user_steps_gl.h"
#include "widget_clicks.h"

namespace user_step_panels {

// What the program said to an Apply: its message boxes and the panel's
// message line.
struct Said {
    std::vector<std::string> boxes;
    std::string line;
    std::string all() const
    {
        std::string text = line;
        for (const std::string& box : boxes)
            text += "\n" + box;
        return text;
    }
};

class PanelRoads : public shell_test::UserStepsGl {
public:
    // The panel docked for the owner, as a double click in the Part Manager
    // docks it; each text typed into its field (by name) key by key, Apply
    // clicked, a message box answered OK.
    Said apply_panel(int bar, ENTITY* owner, std::initializer_list<std::pair<const char*, QString>> typed)
    {
        EXPECT_TRUE(panels_neighbour().show_feature_panel(bar, owner));
        test_support::settle_events();
        QWidget* panel = app_.main_frame()->GetVariablesPanel(bar);
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr)
            return {};
        for (const auto& [name, text] : typed) {
            auto* field = panel->findChild<QLineEdit*>(name);
            EXPECT_NE(field, nullptr) << name;
            if (field != nullptr)
                type_into(field, text);
        }
        return click_apply(*panel);
    }
    static Said click_apply(QWidget& panel)
    {
        auto* apply = panel.findChild<QPushButton*>("apply");
        EXPECT_NE(apply, nullptr);
        if (apply == nullptr)
            return {};
        const shell_test::BoxAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
        test_support::click_widget(*apply);
        test_support::settle_events();
        const auto* line = panel.findChild<QLabel*>("message");
        return {answers.texts(), line != nullptr ? line->text().toStdString() : std::string()};
    }
    // A refusal names the field and is the only word.
    static void expect_refusal_naming(const Said& said, const char* field)
    {
        EXPECT_NE(said.all().find(field), std::string::npos) << "the refusal names no field: " << said.all();
        EXPECT_LE(said.boxes.size(), 1u) << said.all();
    }

    // ---- the Sketch Plane Definition panel

    void plane_definition(const QString& angle, const QString& gap)
    {
        const Said said = apply_panel(shell::bar_sketch_plane_definition, part(), {{"angle", angle}, {"gap", gap}});
        EXPECT_TRUE(said.boxes.empty()) << said.all();
    }
    void plane_angle_30_gap_5()
    {
        ASSERT_NO_FATAL_FAILURE(plane_definition("30", "5"));
        EXPECT_DOUBLE_EQ(part()->get_Angle(), 30.0);
        EXPECT_DOUBLE_EQ(part()->get_Gap(), 5.0);
    }
    void plane_as_it_was() { ASSERT_NO_FATAL_FAILURE(plane_definition("0", "0")); }
    void plane_letters() { ASSERT_NO_FATAL_FAILURE(plane_definition("abc", "5")); }
    void plane_empty() { ASSERT_NO_FATAL_FAILURE(plane_definition("30", "")); }
    void plane_huge() { ASSERT_NO_FATAL_FAILURE(plane_definition("30", "1e308")); }

    // ---- the Bend panel of a flange made beforehand

    void make_flange()
    {
        const flange_creation::Result made = shell_test::back_edge_flange(part(), plate_width_);
        ASSERT_TRUE(made.ok) << made.why;
        bend_ = made.bend;
        test_support::settle_events();
    }
    Said bend_radius(const QString& radius) { return apply_panel(shell::bar_bend, bend_, {{"radius", radius}}); }
    void bend_radius_3() { EXPECT_TRUE(bend_radius("3").boxes.empty()); }
    void bend_radius_letters() { (void)bend_radius("x3"); }
    void bend_radius_empty() { (void)bend_radius(""); }
    // A radius no bend can take: the rebuild refuses it and says so.
    void bend_radius_huge() { EXPECT_EQ(bend_radius("1e308").boxes.size(), 1u) << "the refusal says why"; }

    // ---- the Relief panel of a flange's relief made beforehand

    void make_relief()
    {
        relief_ = shell_test::back_edge_flange(part(), plate_width_, shell_test::middle_flange_with_relief).relief;
        ASSERT_NE(relief_, nullptr);
        // Measured by "Distance", which shows every size in the panel.
        ASSERT_TRUE(relief_->on_context_menu_command(nullptr, relief_feature::cmd_align_distance));
        test_support::settle_events();
    }
    Said relief_field(const char* field, const QString& typed)
    {
        return apply_panel(shell::bar_relief, relief_, {{field, typed}});
    }
    // The relief made 3 deep: 4 typed.
    void relief_depth_4()
    {
        const Said said = relief_field("depth", "4");
        EXPECT_TRUE(said.boxes.empty()) << said.all();
        EXPECT_DOUBLE_EQ(relief_->get_Sizes().depth, 4.0);
    }
    void relief_depth_letters() { expect_refusal_naming(relief_field("depth", "abc"), "Depth"); }
    void relief_depth_empty() { expect_refusal_naming(relief_field("depth", ""), "Depth"); }
    void relief_extra_depth_huge() { expect_refusal_naming(relief_field("extra_depth", "1e308"), "Extra depth"); }

    // ---- the Fillet and Chamfer panels of the plate's four corners

    void make_fillets() { corners_ = four_fillets(2.0); }
    void make_chamfers() { corners_ = four_chamfers(2.0, 2.0); }
    Said fillet_radius(const QString& typed) { return apply_panel(shell::bar_fillet, corners_, {{"radius", typed}}); }
    void fillet_radius_3()
    {
        EXPECT_TRUE(fillet_radius("3").boxes.empty());
        EXPECT_DOUBLE_EQ(static_cast<fillet_feature*>(corners_)->get_FilletRadius(), 3.0);
    }
    void fillet_radius_letters() { expect_refusal_naming(fillet_radius("abc"), "radius"); }
    void fillet_radius_empty() { expect_refusal_naming(fillet_radius(""), "radius"); }
    void fillet_radius_huge() { expect_refusal_naming(fillet_radius("1e308"), "radius"); }
    Said chamfer_first(const QString& typed)
    {
        return apply_panel(shell::bar_chamfer, corners_, {{"parameter1", typed}});
    }
    void chamfer_3() { EXPECT_TRUE(chamfer_first("3").boxes.empty()); }
    void chamfer_letters() { expect_refusal_naming(chamfer_first("abc"), "istance"); }
    void chamfer_empty() { expect_refusal_naming(chamfer_first(""), "istance"); }
    void chamfer_huge() { expect_refusal_naming(chamfer_first("1e308"), "istance"); }

    // ---- the Sketch Variables panel of the plate's sketch

    dialogs::CSketchVariablesBar* sketch_panel() const
    {
        return dynamic_cast<dialogs::CSketchVariablesBar*>(
            app_.main_frame()->GetVariablesPanel(shell::bar_sketch_variables));
    }
    // The corner's row picked in the table with the mouse, the two values
    // typed, Apply clicked.
    Said sketch_corner(int vertex, const QString& first, const QString& second)
    {
        // The panel let go of the sketch at the Undo before the row: shown
        // again as a click on the plate shows it.
        open_plate_sketch();
        dialogs::CSketchVariablesBar* panel = sketch_panel();
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr)
            return {};
        EXPECT_EQ(panel->GetSketch(), plate_sketch());
        auto* grid = panel->findChild<QTableWidget*>("grid");
        QTableWidgetItem* row = grid != nullptr ? grid->item(vertex + 1, 0) : nullptr;
        EXPECT_NE(row, nullptr);
        if (row == nullptr)
            return {};
        test_support::click_widget(*grid->viewport(), grid->visualItemRect(row).center());
        EXPECT_EQ(panel->GetVertexDimensions(), plate_sketch()->get_VertexDimensions(vertex));
        type_into(panel->findChild<QLineEdit*>("value_1"), first);
        type_into(panel->findChild<QLineEdit*>("value_2"), second);
        return click_apply(*panel);
    }
    // Corner 3, at (100, 60), dragged with the mouse to (110, 65) before
    // the row: let go of the reference point it was made on.
    void corner_dragged_off_its_reference()
    {
        ASSERT_NO_FATAL_FAILURE(open_plate_sketch());
        const QPoint from = corner_handle(2);
        const QPoint to = on_screen(110.0, 65.0, 0.0) + QPoint(1, -1);
        ASSERT_NO_FATAL_FAILURE(drag(from, {from + (to - from) / 2, to}));
        ASSERT_NEAR(plate_sketch()->get_VertexPosition(2).x(), 110.0, 1.0);
        ASSERT_FALSE(plate_sketch()->has_SnapPoint(2)) << "the drag let go of the reference point";
    }
    void sketch_corner_moved()
    {
        const Said said = sketch_corner(2, "120", "70");
        EXPECT_EQ(said.all(), "");
        EXPECT_NEAR(plate_sketch()->get_VertexPosition(2).x(), 120.0, 1e-9);
        EXPECT_NEAR(plate_sketch()->get_VertexPosition(2).y(), 70.0, 1e-9);
    }
    // The plate is 100 wide: corner 2 (100, 0), constrained (attached to
    // the reference point it was made on), X typed 120: refused in words
    // that name the value and why; the field shows the corner as it stands.
    void sketch_constrained_x_120()
    {
        constexpr int corner = 1;
        open_plate_sketch();
        auto* grid = sketch_panel() != nullptr ? sketch_panel()->findChild<QTableWidget*>("grid") : nullptr;
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(grid->item(corner + 1, 1), nullptr);
        ASSERT_TRUE(grid->item(corner + 1, 1)->text().contains(QChar(0xA9))) << "the corner is not marked constrained";
        const SPAposition before = plate_sketch()->get_VertexPosition(corner);
        const Said said = sketch_corner(corner, "120", "0");
        EXPECT_EQ(said.line,
                  "Setting corner 2 to X 120, Y 0 is refused: corner 2 is attached to a reference point and keeps "
                  "its place there.");
        EXPECT_TRUE(said.boxes.empty()) << said.all();
        EXPECT_EQ(plate_sketch()->get_VertexPosition(corner).x(), before.x());
        EXPECT_EQ(sketch_panel()->findChild<QLineEdit*>("value_1")->text().toDouble(), before.x())
            << "the field shows the corner as it stands";
    }
    void sketch_letters() { expect_refusal_naming(sketch_corner(2, "abc", "60"), "X"); }
    void sketch_empty() { expect_refusal_naming(sketch_corner(2, "", "60"), "X"); }
    void sketch_huge() { expect_refusal_naming(sketch_corner(2, "1e308", "60"), "X"); }

    // ---- the Punch panel of a punch placed with the tool beforehand

    void make_punch()
    {
        punch_ = punch_by_the_tool();
        ASSERT_NE(punch_, nullptr);
    }
    Said punch_field(const char* field, const QString& typed)
    {
        return apply_panel(shell::bar_punch, punch_, {{field, typed}});
    }
    // The punch 40 from its origin along the first distance.
    void punch_distance_40()
    {
        const Said said = punch_field("distance1", "40");
        EXPECT_TRUE(said.boxes.empty()) << said.all();
        EXPECT_NEAR(punch_->get_OffsetPosition().x(), 40.0, 1e-9);
    }
    void punch_letters() { (void)punch_field("distance1", "abc"); }
    void punch_empty() { (void)punch_field("distance1", ""); }

    flange_bend_feature* bend_ = nullptr;
    relief_feature* relief_ = nullptr;
    feature* corners_ = nullptr;
    punch_feature_ver2* punch_ = nullptr;
};

using Row = shell_test::StepRowOf<PanelRoads>;
using R = PanelRoads;

class UserStepPanelRows : public PanelRoads, public ::testing::WithParamInterface<Row> {};

TEST_P(UserStepPanelRows, OneStepForAChangeAndNoneForNothingTheRedoListKept) { check_row(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Changes, UserStepPanelRows,
                         ::testing::Values(Row{"plane_definition_apply", nullptr, &R::plane_angle_30_gap_5, true},
                                           Row{"bend_panel_apply", &R::make_flange, &R::bend_radius_3, true},
                                           Row{"relief_panel_apply", &R::make_relief, &R::relief_depth_4, true},
                                           Row{"fillet_panel_apply", &R::make_fillets, &R::fillet_radius_3, true},
                                           Row{"chamfer_panel_apply", &R::make_chamfers, &R::chamfer_3, true},
                                           Row{"sketch_corner_typed", &R::corner_dragged_off_its_reference,
                                               &R::sketch_corner_moved, true, true},
                                           Row{"punch_panel_apply", &R::make_punch, &R::punch_distance_40, true}),
                         shell_test::row_name<Row>);

INSTANTIATE_TEST_SUITE_P(
    NoChanges, UserStepPanelRows,
    ::testing::Values(Row{"plane_definition_as_it_was", nullptr, &R::plane_as_it_was, false},
                      Row{"plane_definition_letters", nullptr, &R::plane_letters, false},
                      Row{"plane_definition_empty", nullptr, &R::plane_empty, false},
                      Row{"plane_definition_huge", nullptr, &R::plane_huge, false},
                      Row{"bend_panel_letters", &R::make_flange, &R::bend_radius_letters, false},
                      Row{"bend_panel_empty", &R::make_flange, &R::bend_radius_empty, false},
                      Row{"bend_panel_huge", &R::make_flange, &R::bend_radius_huge, false},
                      Row{"relief_panel_letters", &R::make_relief, &R::relief_depth_letters, false},
                      Row{"relief_panel_empty", &R::make_relief, &R::relief_depth_empty, false},
                      Row{"relief_panel_huge", &R::make_relief, &R::relief_extra_depth_huge, false},
                      Row{"fillet_panel_letters", &R::make_fillets, &R::fillet_radius_letters, false},
                      Row{"fillet_panel_empty", &R::make_fillets, &R::fillet_radius_empty, false},
                      Row{"fillet_panel_huge", &R::make_fillets, &R::fillet_radius_huge, false},
                      Row{"chamfer_panel_letters", &R::make_chamfers, &R::chamfer_letters, false},
                      Row{"chamfer_panel_empty", &R::make_chamfers, &R::chamfer_empty, false},
                      Row{"chamfer_panel_huge", &R::make_chamfers, &R::chamfer_huge, false},
                      Row{"sketch_constrained_x_120", &R::open_plate_sketch, &R::sketch_constrained_x_120, false, true},
                      Row{"sketch_letters", &R::open_plate_sketch, &R::sketch_letters, false, true},
                      Row{"sketch_empty", &R::open_plate_sketch, &R::sketch_empty, false, true},
                      Row{"sketch_huge", &R::open_plate_sketch, &R::sketch_huge, false, true},
                      Row{"punch_panel_letters", &R::make_punch, &R::punch_letters, false},
                      Row{"punch_panel_empty", &R::make_punch, &R::punch_empty, false}),
    shell_test::row_name<Row>);

}  // namespace user_step_panels
