// Under a real display (xvfb-run), with the mouse and keys of the program's
// own windows: the four corners of a 100 x 60 plate sketched through
// Create Sketch are rounded (cut) by one feature; a click on one of its
// dimensions in the model view selects it, its panel shows its size, a new
// size is typed key by key and applied; the plate's area is held to the
// closed form, Undo (as its menu item runs it) gives back the old one in
// one step, and the panel's "Dim" takes the dimensions away. The corner
// tools themselves are driven in tools_tests, and here as a user drives
// them: the Designer toolbar's button, a click on each corner (two of them
// from the view from behind), Escape, then a click on a rounded (cut)
// corner of the solid selects the feature. A fillet's dependents are
// tinted while it is edited.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>
#include <vector>
#include <numbers>
#include <utility>

#include "corner_dependent_plate.h"
#include "corner_window_gl.h"
#include "dialogs/panels/chamfer_variables_bar.h"
#include "dialogs/panels/fillet_variables_bar.h"
#include "dimensions/entities/feature_dimension_drawing.h"
#include "display/feature_dimension_object_maker.h"
#include "event_waits.h"
#include "features/chamfer_feature.h"
#include "features/display_switches.h"
#include "features/feature_dimension_rows.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "options/options_holder.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "plate_window_gl.h"
#include "shell/view/view_document_display.h"
#include "tools/corner_tool.h"
#include "tools/tool_manager.h"

namespace {

// The four corners of a 100 x 60 plate (corner_window_gl.h).
class CornerEditGl : public shell_test::CornerWindowGl {};

double rounded_area(double r) { return 100.0 * 60.0 - 4.0 * r * r * (1.0 - std::numbers::pi / 4.0); }

// The fillet's radius dimensions are its widgets in the model view: a click
// on one selects the fillet.
TEST_F(CornerEditGl, ASelectedFilletShowsItsRadiusAndAnAppliedRadiusIsOneUndoStep)
{
    fillet_feature* fillet = four_fillets(5.0);
    ASSERT_NEAR(plate_area(), rounded_area(5.0), 1e-6 * rounded_area(5.0)) << "four R5 corners";
    bool taken = false;
    ASSERT_TRUE(fillet->set_BooleanParameter(fillet_feature::dimension_display_id, true, taken, 0));
    test_support::settle_events();
    EXPECT_EQ(shown_dimensions(fillet, 3, {fillet_feature::radius_id}, 8), 8) << "two radius dimensions a corner";

    auto* panel = dynamic_cast<dialogs::CFilletVariablesBar*>(app_.main_frame()->GetVariablesPanel(2));
    ASSERT_NE(panel, nullptr);
    panel->SetFeature(nullptr);
    // Half way along the radius from the centre (5, 5) of the corner (0, 0)
    // to its tangent point (5, 0).
    click(5.0, 2.5);
    ASSERT_EQ(panel->GetFeature(), fillet) << "the click on its dimension shows the fillet in the panel";
    EXPECT_EQ(app_.main_frame()->GetVariablesBarIndex(), 2);
    auto* radius = panel->findChild<QLineEdit*>("radius");
    ASSERT_NE(radius, nullptr);
    EXPECT_DOUBLE_EQ(radius->text().toDouble(), 5.0);
    EXPECT_TRUE(panel->findChild<QCheckBox*>("dim")->isChecked());

    type_into(radius, "8");
    panel->findChild<QPushButton*>("apply")->click();
    test_support::settle_events();
    EXPECT_NEAR(plate_area(), rounded_area(8.0), 1e-6 * rounded_area(8.0));
    EXPECT_EQ(panel->message(), "");

    undo();
    EXPECT_NEAR(plate_area(), rounded_area(5.0), 1e-6 * rounded_area(5.0)) << "one undo step back to R5";

    // "Dim" in the panel takes the dimensions away and brings them back.
    panel->SetFeature(fillet);
    panel->findChild<QCheckBox*>("dim")->click();
    test_support::settle_events();
    EXPECT_EQ(shown_dimensions(fillet, 3, {fillet_feature::radius_id}, 8), 0);
    panel->findChild<QCheckBox*>("dim")->click();
    test_support::settle_events();
    EXPECT_EQ(shown_dimensions(fillet, 3, {fillet_feature::radius_id}, 8), 8);
    app_.ExitInstance();
}

TEST_F(CornerEditGl, ARefusedRadiusSaysWhyAndChangesNothing)
{
    fillet_feature* fillet = four_fillets(5.0);
    auto* panel = dynamic_cast<dialogs::CFilletVariablesBar*>(app_.main_frame()->GetVariablesPanel(2));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(fillet->edit(1));
    ASSERT_EQ(panel->GetFeature(), fillet);
    auto* radius = panel->findChild<QLineEdit*>("radius");
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {{"0", "The fillet radius must be greater than 0."},
                   {"-3", "The fillet radius must be greater than 0."},
                   {"nan", "The fillet radius must be a number."}};
    for (const auto& r : refused) {
        type_into(radius, r.typed);
        panel->findChild<QPushButton*>("apply")->click();
        test_support::settle_events();
        EXPECT_EQ(panel->message(), r.message) << r.typed;
        EXPECT_DOUBLE_EQ(panel->GetFeature()->get_FilletRadius(), 5.0) << r.typed;
        EXPECT_NEAR(plate_area(), rounded_area(5.0), 1e-6 * rounded_area(5.0)) << r.typed;
    }
    // Wider than the short sides allow: each corner takes the largest that
    // fits, and the panel says so.
    type_into(radius, "40");
    panel->findChild<QPushButton*>("apply")->click();
    test_support::settle_events();
    EXPECT_NE(panel->message().find("too short"), std::string::npos) << panel->message();
    app_.ExitInstance();
}

// A chamfer's dimensions are its widgets: a click on distance 2 of the
// corner (0, 0) (along the side y = 0, its line set off outside the plate)
// selects the chamfer.
TEST_F(CornerEditGl, ASelectedChamferShowsItsDistancesAndAnAppliedSizeIsOneUndoStep)
{
    chamfer_feature* chamfer = four_chamfers(2.0, 2.0);
    ASSERT_NEAR(plate_area(), cut_area(2.0, 2.0), 1e-6 * cut_area(2.0, 2.0));
    bool taken = false;
    ASSERT_TRUE(chamfer->set_BooleanParameter(chamfer_feature::dimension_display_id, true, taken, 0));
    test_support::settle_events();
    const auto all = {chamfer_feature::distance1_id, chamfer_feature::distance2_id, chamfer_feature::angle_id};
    EXPECT_EQ(shown_dimensions(chamfer, 2, all, 4) + shown_dimensions(chamfer, 3, all, 4), 4 * 6)
        << "six dimensions a corner";

    auto* panel = dynamic_cast<dialogs::CChamferVariablesBar*>(app_.main_frame()->GetVariablesPanel(12));
    ASSERT_NE(panel, nullptr);
    panel->SetFeature(nullptr);
    const double offset = feature_dimension_offset();
    click(1.0, -offset);
    ASSERT_EQ(panel->GetFeature(), chamfer) << "the click on its dimension shows the chamfer in the panel";
    EXPECT_EQ(app_.main_frame()->GetVariablesBarIndex(), 12);
    apply_three_by_one_and_a_half(*panel);

    panel->SetFeature(chamfer);
    panel->findChild<QCheckBox*>("dim")->click();
    test_support::settle_events();
    EXPECT_EQ(shown_dimensions(chamfer, 2, all, 4) + shown_dimensions(chamfer, 3, all, 4), 0);
    app_.ExitInstance();
}

// The whole road by mouse: four R5 corners made by the fillet tool in one
// feature, a click on a rounded corner's arc (the solid's edge: the
// fillet's own preview is switched off) selects it and shows panel 2 with
// 5; 8 typed and applied gives the closed-form area, one undo gives R5
// back; "Dim" shows two radius dimensions a corner.
TEST_F(CornerEditGl, FourFilletsMadeByTheToolAreSelectedByTheirArcAndEdited)
{
    COptionsHolder::GetDesigner().m_dblFilletRadius = 5.0;
    auto* panel = dynamic_cast<dialogs::CFilletVariablesBar*>(app_.main_frame()->GetVariablesPanel(2));
    ASSERT_NE(panel, nullptr);
    const std::vector<feature*> made = corners_by_the_tool(services::ids::ID_FILLET);
    ASSERT_EQ(made.size(), 1u) << "the four corners in one feature";
    auto* fillet = static_cast<fillet_feature*>(made[0]);
    EXPECT_NEAR(plate_area(), rounded_area(5.0), 1e-6 * rounded_area(5.0)) << "four R5 corners";

    (void)fillet->set_ShowDisplayObjects(false);
    panel->SetFeature(nullptr);
    // Another panel changes the dock's width and so the view's: the
    // window is laid out anew before the click's place is worked out.
    app_.main_frame()->ShowVariablesBar(0);
    test_support::settle_events();
    // The middle of the rounded side of the corner (0, 60), which faces the
    // view from behind: r(1 - cos 45°) in from both sides, half way down
    // the sheet.
    const double in = 5.0 * (1.0 - std::cos(std::numbers::pi / 4.0));
    click(in, 60.0 - in, top - thickness / 2.0);
    ASSERT_EQ(panel->GetFeature(), fillet) << "a click on the arc selects the fillet";
    EXPECT_EQ(app_.main_frame()->GetVariablesBarIndex(), 2);
    auto* radius = panel->findChild<QLineEdit*>("radius");
    ASSERT_NE(radius, nullptr);
    EXPECT_DOUBLE_EQ(radius->text().toDouble(), 5.0);

    type_into(radius, "8");
    panel->findChild<QPushButton*>("apply")->click();
    test_support::settle_events();
    EXPECT_NEAR(plate_area(), rounded_area(8.0), 1e-6 * rounded_area(8.0));
    undo();
    EXPECT_NEAR(plate_area(), rounded_area(5.0), 1e-6 * rounded_area(5.0)) << "one undo step back to R5";

    (void)fillet->set_ShowDisplayObjects(true);
    panel->SetFeature(fillet);
    if (!panel->findChild<QCheckBox*>("dim")->isChecked())
        panel->findChild<QCheckBox*>("dim")->click();
    test_support::settle_events();
    EXPECT_EQ(shown_dimensions(fillet, 3, {fillet_feature::radius_id}, 8), 8) << "two radius dimensions a corner";
    app_.ExitInstance();
}

// The same road for a chamfer: four 2 x 2 corners by the tool, a click on
// a cut selects the chamfer and shows panel 12 with 2 and 2; 3 x 1.5
// applied gives the closed-form area and one undo gives 2 x 2 back; "Dim"
// shows six dimensions a corner.
TEST_F(CornerEditGl, FourChamfersMadeByTheToolAreSelectedByTheirCutAndEdited)
{
    COptionsDesigner& designer = COptionsHolder::GetDesigner();
    designer.m_dblChamferDistance1 = 2.0;
    designer.m_dblChamferDistance2 = 2.0;
    designer.m_intChamferMode = chamfer_feature::two_distances;
    auto* panel = dynamic_cast<dialogs::CChamferVariablesBar*>(app_.main_frame()->GetVariablesPanel(12));
    ASSERT_NE(panel, nullptr);
    const std::vector<feature*> made = corners_by_the_tool(services::ids::ID_CHAMFER);
    ASSERT_EQ(made.size(), 1u) << "the four corners in one feature";
    auto* chamfer = static_cast<chamfer_feature*>(made[0]);
    EXPECT_NEAR(plate_area(), cut_area(2.0, 2.0), 1e-6 * cut_area(2.0, 2.0));

    (void)chamfer->set_ShowDisplayObjects(false);
    panel->SetFeature(nullptr);
    app_.main_frame()->ShowVariablesBar(0);
    test_support::settle_events();
    click(1.0, 59.0, top - thickness / 2.0);
    ASSERT_EQ(panel->GetFeature(), chamfer) << "a click on the cut selects the chamfer";
    EXPECT_EQ(app_.main_frame()->GetVariablesBarIndex(), 12);
    apply_three_by_one_and_a_half(*panel);

    (void)chamfer->set_ShowDisplayObjects(true);
    panel->SetFeature(chamfer);
    if (!panel->findChild<QCheckBox*>("dim")->isChecked())
        panel->findChild<QCheckBox*>("dim")->click();
    test_support::settle_events();
    const auto all = {chamfer_feature::distance1_id, chamfer_feature::distance2_id, chamfer_feature::angle_id};
    EXPECT_EQ(shown_dimensions(chamfer, 2, all, 4) + shown_dimensions(chamfer, 3, all, 4), 4 * 6)
        << "six dimensions a corner";
    app_.ExitInstance();
}

// The colour drawn at the point of the model, the view drawn anew first.
QColor colour_drawn_at(CPlakenorView& view, const SPAposition& at)
{
    const QImage drawn = view.gl_widget()->grabFramebuffer();
    const vm_view_point seen = view.vis_view().project_to_view({at.x(), at.y(), at.z()});
    const QPoint pixel(static_cast<int>(std::lround(seen.x)), static_cast<int>(std::lround(seen.y)));
    const qreal ratio = drawn.devicePixelRatio();
    return drawn.pixelColor(QPoint(static_cast<int>(pixel.x() * ratio), static_cast<int>(pixel.y() * ratio)));
}

// The pale green of the tint, lit: green above red and blue in the tint's
// proportions (200 and 225 of 255).
bool lit_in_feature_tint(const QColor& colour)
{
    const double g = colour.greenF();
    return g > 0.05 && std::abs(colour.redF() / g - 200.0 / 255.0) < 0.1 &&
           std::abs(colour.blueF() / g - 225.0 / 255.0) < 0.1;
}

// Editing a fillet tints what depends on it: a square plate placed by the
// tangent point (5, 0) of the rounded corner (0, 0) is drawn pale green
// from the click that selects the fillet, stays so after Apply (one undo
// step), and is drawn in its own colour again once "New Fillet" lets the
// fillet go.
TEST_F(CornerEditGl, AnEditedFilletsDependentIsTintedUntilTheEditEnds)
{
    fillet_feature* fillet = four_fillets(5.0);
    const ENTITY_LIST flats = part()->get_FlatObjects();
    ASSERT_EQ(flats.count(), 1);
    flat_feature* square = corner_test::plate_placed_by(part(), static_cast<flat_object*>(flats[0]), {5.0, 0.0, 0.0},
                                                        {95.0, 0.0, 0.0}, 0.0, -45.0, 30.0);
    ASSERT_NE(square, nullptr);
    ASSERT_EQ(vm_qvl_corner_tool::dependents_of(fillet), std::vector<feature*>{square});
    shell::DocumentDisplay::of_root(view_->document().root())->rebuild_part(part());
    view_->ZoomExtentsImmediate(true);
    bool taken = false;
    ASSERT_TRUE(fillet->set_BooleanParameter(fillet_feature::dimension_display_id, true, taken, 0));
    test_support::settle_events();
    ASSERT_NEAR(plate_area(), rounded_area(5.0) + 900.0, 1e-6 * rounded_area(5.0));
    double volume = 0.0;
    SPAposition centre;
    ASSERT_TRUE(api_body_volume(square->get_FlatObject()->get_Body3D(), volume, &centre).ok());
    const SPAposition square_top(centre.x(), centre.y(), centre.z() + thickness / 2.0);
    const QColor own = colour_drawn_at(*view_, square_top);
    EXPECT_FALSE(lit_in_feature_tint(own)) << own.name().toStdString();

    auto* panel = dynamic_cast<dialogs::CFilletVariablesBar*>(app_.main_frame()->GetVariablesPanel(2));
    ASSERT_NE(panel, nullptr);
    panel->SetFeature(nullptr);
    click(5.0, 2.5);  // the radius dimension of the corner (0, 0)
    ASSERT_EQ(panel->GetFeature(), fillet);
    const QColor tinted = colour_drawn_at(*view_, square_top);
    EXPECT_TRUE(lit_in_feature_tint(tinted)) << tinted.name().toStdString();

    type_into(panel->findChild<QLineEdit*>("radius"), "8");
    panel->findChild<QPushButton*>("apply")->click();
    test_support::settle_events();
    EXPECT_NEAR(plate_area(), rounded_area(8.0) + 900.0, 1e-6 * rounded_area(8.0));
    const QColor applied = colour_drawn_at(*view_, square_top);
    EXPECT_TRUE(lit_in_feature_tint(applied)) << "the rebuilt square tinted again: " << applied.name().toStdString();

    // "New Fillet": the panel takes the tool's working fillet and lets the
    // edited one go.
    panel->findChild<QPushButton*>("new_fillet")->click();
    test_support::settle_events();
    EXPECT_NE(panel->GetFeature(), fillet);
    const QColor after = colour_drawn_at(*view_, square_top);
    EXPECT_FALSE(lit_in_feature_tint(after)) << after.name().toStdString();

    undo();
    EXPECT_NEAR(plate_area(), rounded_area(5.0) + 900.0, 1e-6 * rounded_area(5.0)) << "one undo step back to R5";
    app_.ExitInstance();
}

}  // namespace
