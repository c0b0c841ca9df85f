// Under a real display (xvfb-run), with the mouse and keys of the program's
// own windows: the dimensions a corner feature's panel shows through its
// "Dim" box. A chamfer's angle reads the angle of its cut (45 for 2 x 2,
// 26.565 or 63.435 for 3 x 1.5) and is drawn as the small arc between the
// cut and the side; a fillet shown in its panel gets its radii drawn when
// "Dim" is ticked, also after an undo and a change of view. A click
// anywhere on the box ticks it, also in its middle.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <string>
#include <numbers>
#include <vector>

#include "corner_window_gl.h"
#include "dialogs/panels/chamfer_variables_bar.h"
#include "dialogs/panels/fillet_variables_bar.h"
#include "display/dimension_display_object.h"
#include "features/chamfer_attributes.h"
#include "features/chamfer_feature.h"
#include "features/fillet_feature.h"
#include "options/options_holder.h"
#include "platform/services/command_ids.h"

namespace {

using shell_test::CornerWindowGl;

constexpr double degrees_per_radian = 180.0 / std::numbers::pi;

class CornerPanelDimensionsGl : public CornerWindowGl {
protected:
    // A real click on the box's square, where a user ticks it.
    static void tick(QCheckBox& box)
    {
        QStyleOptionButton option;
        option.initFrom(&box);
        const QRect square = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
        test_support::click_widget(box, square.center());
    }

    static const DimensionShape* drawn_shape(ENTITY* owner, int view_type, int parameter, int copy)
    {
        auto* maker = dynamic_cast<display::FeatureDimensionObjectMaker*>(&dimensions::feature_dimension_drawing());
        EntityDisplayObject* object = maker != nullptr ? maker->object_of(owner, view_type, parameter, copy) : nullptr;
        if (object == nullptr || !object->get_Visible())
            return nullptr;
        InterfacePtr<IQVLDimension> dimension = InterfacePtr<EntityDisplayObject>(object).query<IQVLDimension>();
        return dimension ? &dimension->get_Shape() : nullptr;
    }

    // The angle the drawn arc turns through, in degrees: each of its 23
    // chords turns from the one before by a 23rd of the arc's sweep.
    static double arc_turn_degrees(const DimensionShape& shape)
    {
        double turned = 0.0;
        for (int i = 0; i + 2 < dimension_arc_points; ++i) {
            const vm_vec3 a = shape.arc[i + 1] - shape.arc[i];
            const vm_vec3 b = shape.arc[i + 2] - shape.arc[i + 1];
            turned += std::acos(std::clamp(dot(a, b) / (length(a) * length(b)), -1.0, 1.0));
        }
        return turned * (dimension_arc_points - 1) / (dimension_arc_points - 2) * degrees_per_radian;
    }

    // Every corner's angle dimension, in the flat pattern's and the
    // model's drawing, reads the corner's own cut angle, one of the
    // expected, and its arc turns through that angle.
    static void expect_angles(chamfer_feature* chamfer, std::initializer_list<double> expected)
    {
        int copy = 0;
        for (ATTRIB_CHAMFERDATA* c = find_ATTRIB_CHAMFERDATA(chamfer); c != nullptr;
             c = find_next_ATTRIB_CHAMFERDATA(c), ++copy) {
            bool one_of_expected = false;
            for (double angle : expected)
                one_of_expected = one_of_expected || std::abs(c->get_UsedAngle() - angle) < 1e-3;
            EXPECT_TRUE(one_of_expected) << "corner " << copy << " cut at " << c->get_UsedAngle();
            for (const int view : {2, 3}) {
                const DimensionShape* shape = drawn_shape(chamfer, view, chamfer_feature::angle_id, copy);
                ASSERT_NE(shape, nullptr) << "corner " << copy << " view " << view;
                EXPECT_NEAR(shape->measured, c->get_UsedAngle(), 1e-3) << "corner " << copy << " view " << view;
                EXPECT_NEAR(arc_turn_degrees(*shape), c->get_UsedAngle(), 1e-3)
                    << "the small arc: corner " << copy << " view " << view;
            }
        }
        EXPECT_EQ(copy, 4);
    }
};

// Sketch 100 x 60, four 2 x 2 chamfers by the tool, a click on a cut,
// "Dim" ticked: each angle reads 45 on a quarter of a right angle's arc;
// 3 and 1.5 typed and applied: 26.565 or 63.435.
TEST_F(CornerPanelDimensionsGl, AChamfersAngleReadsTheAngleOfItsCutOnTheSmallArc)
{
    COptionsDesigner& designer = COptionsHolder::GetDesigner();
    designer.m_dblChamferDistance1 = 2.0;
    designer.m_dblChamferDistance2 = 2.0;
    designer.m_intChamferMode = chamfer_feature::two_distances;
    designer.m_blnChamferDimensionDisplay = false;
    const std::vector<feature*> made = corners_by_the_tool(services::ids::ID_CHAMFER);
    ASSERT_EQ(made.size(), 1u) << "the four corners in one feature";
    auto* chamfer = static_cast<chamfer_feature*>(made[0]);

    auto* panel = dynamic_cast<dialogs::CChamferVariablesBar*>(app_.main_frame()->GetVariablesPanel(12));
    ASSERT_NE(panel, nullptr);
    // The cut of the corner (0, 60), half way down the sheet, faces the view
    // from behind the tool ended in.
    click(1.0, 59.0, top - thickness / 2.0);
    ASSERT_EQ(panel->GetFeature(), chamfer) << "a click on the cut selects the chamfer";
    auto* dim = panel->findChild<QCheckBox*>("dim");
    ASSERT_NE(dim, nullptr);
    ASSERT_FALSE(dim->isChecked());
    tick(*dim);
    ASSERT_TRUE(dim->isChecked());
    expect_angles(chamfer, {45.0});

    type_into(panel->findChild<QLineEdit*>("parameter1"), "3");
    type_into(panel->findChild<QLineEdit*>("parameter2"), "1.5");
    test_support::click_widget(*panel->findChild<QPushButton*>("apply"));
    EXPECT_NEAR(plate_area(), cut_area(3.0, 1.5), 1e-6 * cut_area(3.0, 1.5));
    const double flat = std::atan2(1.5, 3.0) * degrees_per_radian;
    expect_angles(chamfer, {flat, 90.0 - flat});

    // A click in the middle of the box, right of its label, unticks it too.
    test_support::click_widget(*dim);
    EXPECT_FALSE(dim->isChecked());
    EXPECT_EQ(drawn_shape(chamfer, 3, chamfer_feature::angle_id, 0), nullptr);
    app_.ExitInstance();
}

// Four R5 fillets by the tool, one selected by its arc and changed to R8,
// Flat Pattern, Undo, Model, Top: the panel still shows the fillet, and
// "Dim" ticked there draws its radii (two a corner, reading 5) at once.
TEST_F(CornerPanelDimensionsGl, DimTickedAfterAnUndoAndAChangeOfViewDrawsTheFilletsRadii)
{
    COptionsDesigner& designer = COptionsHolder::GetDesigner();
    designer.m_dblFilletRadius = 5.0;
    const std::vector<feature*> made = corners_by_the_tool(services::ids::ID_FILLET);
    ASSERT_EQ(made.size(), 1u) << "the four corners in one feature";
    auto* fillet = static_cast<fillet_feature*>(made[0]);
    auto* panel = dynamic_cast<dialogs::CFilletVariablesBar*>(app_.main_frame()->GetVariablesPanel(2));
    ASSERT_NE(panel, nullptr);

    // The middle of the rounded side of the corner (0, 60), which faces the
    // view from behind the tool ended in.
    const double in = 5.0 * (1.0 - std::cos(std::numbers::pi / 4.0));
    click(in, 60.0 - in, top - thickness / 2.0);
    ASSERT_EQ(panel->GetFeature(), fillet) << "a click on the arc selects the fillet";
    type_into(panel->findChild<QLineEdit*>("radius"), "8");
    test_support::click_widget(*panel->findChild<QPushButton*>("apply"));
    ASSERT_DOUBLE_EQ(fillet->get_FilletRadius(), 8.0);

    click_toolbar_button(services::ids::ID_FLAT_PATTERN);
    click_toolbar_button(services::ids::ID_UNDO);
    EXPECT_DOUBLE_EQ(fillet->get_FilletRadius(), 5.0) << "the undo gives R5 back";
    click_toolbar_button(services::ids::ID_MODEL);
    QAction* top_view = app_.main_frame()->action(services::ids::ID_VIEW_TOP);
    ASSERT_NE(top_view, nullptr);
    top_view->trigger();
    test_support::settle_events();

    ASSERT_EQ(panel->GetFeature(), fillet) << "the panel still shows the fillet";
    ASSERT_TRUE(app_.main_frame()->GetVariablesBar(2)->isVisible());
    auto* dim = panel->findChild<QCheckBox*>("dim");
    ASSERT_NE(dim, nullptr);
    ASSERT_FALSE(dim->isChecked());
    // Clicked in its middle, as anywhere on the box ticks it.
    test_support::click_widget(*dim);
    ASSERT_TRUE(dim->isChecked());
    for (int copy = 0; copy < 8; ++copy) {
        const DimensionShape* shape = drawn_shape(fillet, 3, fillet_feature::radius_id, copy);
        ASSERT_NE(shape, nullptr) << "radius " << copy << " drawn";
        EXPECT_NEAR(shape->measured, 5.0, 1e-9) << "radius " << copy;
    }
    app_.ExitInstance();
}

// A corner feature's kind as the next test drives it: its tool, its panel,
// where a click selects the corner (0, 60) of the 5 (fillet) or 2 x 2
// (chamfer) feature, and a dimension drawn at each corner with its value.
struct CornerKind {
    const char* name;
    int tool;
    int panel;
    double pick_x, pick_y;
    int parameter;
    int copies;
    double value;
};

void PrintTo(const CornerKind& kind, std::ostream* out) { *out << kind.name; }

const double rounded_in = 5.0 * (1.0 - std::cos(std::numbers::pi / 4.0));
const CornerKind corner_kinds[] = {
    {"fillet", services::ids::ID_FILLET, 2, rounded_in, 60.0 - rounded_in, fillet_feature::radius_id, 8, 5.0},
    {"chamfer", services::ids::ID_CHAMFER, 12, 1.0, 59.0, chamfer_feature::distance1_id, 4, 2.0},
};

class CornerPanelAfterExportGl : public CornerPanelDimensionsGl, public ::testing::WithParamInterface<CornerKind> {};

// The Export DXF dialog hides the features' display objects and leaves them
// hidden; back in the model the panel still shows the selected feature, and
// "Dim" ticked there draws its dimensions.
TEST_P(CornerPanelAfterExportGl, DimTickedAfterTheExportDialogHidTheDisplayObjectsDrawsTheDimensions)
{
    const CornerKind& kind = GetParam();
    COptionsDesigner& designer = COptionsHolder::GetDesigner();
    designer.m_dblFilletRadius = 5.0;
    designer.m_dblChamferDistance1 = 2.0;
    designer.m_dblChamferDistance2 = 2.0;
    designer.m_intChamferMode = chamfer_feature::two_distances;
    designer.m_blnChamferDimensionDisplay = false;
    const std::vector<feature*> made = corners_by_the_tool(kind.tool);
    ASSERT_EQ(made.size(), 1u);
    feature* corners = made[0];
    click(kind.pick_x, kind.pick_y, top - thickness / 2.0);
    ASSERT_EQ(app_.main_frame()->GetVariablesBarIndex(), kind.panel) << "a click on the corner selects the feature";

    // In the flat pattern, Export DXF; the dialog closed by its Close
    // button; back to the model.
    click_toolbar_button(services::ids::ID_FLAT_PATTERN);
    bool closed = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || closed)
            return;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == "Close" && button->isVisible()) {
                closed = true;
                test_support::click_widget(*button);
                return;
            }
    });
    answer.start(50);
    // Its File menu item: the Export toolbar's button lies beyond the
    // narrow test window's edge.
    QAction* export_dxf = app_.main_frame()->action(services::ids::ID_EXPORT_DXF);
    ASSERT_NE(export_dxf, nullptr);
    ASSERT_TRUE(test_support::run_events_until([export_dxf] { return export_dxf->isEnabled(); }));
    export_dxf->trigger();
    answer.stop();
    ASSERT_TRUE(closed) << "the Export DXF dialog opened and was closed";
    click_toolbar_button(services::ids::ID_MODEL);
    ASSERT_FALSE(corners->get_ShowDisplayObjects()) << "the dialog hid the display objects";

    ASSERT_EQ(app_.main_frame()->GetVariablesBarIndex(), kind.panel) << "the panel still shows the feature";
    auto* dim = app_.main_frame()->GetVariablesPanel(kind.panel)->findChild<QCheckBox*>("dim");
    ASSERT_NE(dim, nullptr);
    ASSERT_FALSE(dim->isChecked());
    tick(*dim);
    ASSERT_TRUE(dim->isChecked());
    for (int copy = 0; copy < kind.copies; ++copy) {
        const DimensionShape* shape = drawn_shape(corners, 3, kind.parameter, copy);
        ASSERT_NE(shape, nullptr) << "dimension " << copy << " drawn";
        EXPECT_NEAR(shape->measured, kind.value, 1e-9) << "dimension " << copy;
    }
    app_.ExitInstance();
}

INSTANTIATE_TEST_SUITE_P(Corners, CornerPanelAfterExportGl, ::testing::ValuesIn(corner_kinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
