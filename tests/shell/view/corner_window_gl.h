#pragma once
// The start the corner tools' window tests share: the program's window
// holding a 100 x 60 x 2 plate made through Create Sketch, and what they
// drive it with: the corner tools by their toolbar buttons and clicks on
// the corners, the part's area, Undo, and the features' dimension objects
// as the program draws them. Also real mouse clicks on any widget of the
// window (a toolbar button, a check box, a panel's close button).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <initializer_list>
#include <utility>
#include <vector>

#include "dialogs/panels/chamfer_variables_bar.h"
#include "dimensions/entities/feature_dimension_drawing.h"
#include "display/feature_dimension_object_maker.h"
#include "event_waits.h"
#include "widget_clicks.h"
#include "features/chamfer_feature.h"
#include "features/display_switches.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/vm/gl/gl_widget.h"
#include "platform/vm/view/view.h"
#include "plate_window_gl.h"
#include "punch/punch_feature_base.h"
#include "shell/view/view_document_display.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tools/punch_tool.h"
#include "tools/tool_manager.h"

namespace shell_test {

class CornerWindowGl : public PlateWindowGl {
protected:
    // A punch of diameter 10 placed with the punch tool seen from the top:
    // a click on the plate's face, one on the snap marker at its corner
    // (0, 0) for the origin, one at (30, 20) for the punch, the tool then put
    // away or left active; null when none was made.
    enum class PunchTool { put_away, left_active };
    punch_feature_ver2* punch_by_the_tool(PunchTool after = PunchTool::put_away)
    {
        view_->ApplyPreset(1);
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
        vm_qvl_tool_manager& tools = view_->tool_manager();
        tools.ActivateTool(tool_punch, true);
        auto* tool = dynamic_cast<vm_qvl_punch_tool*>(tools.tool(tool_punch));
        if (tool == nullptr)
            return nullptr;
        tool->SetCircular(10.0);
        click(50.0, 30.0);
        sketch_plane* plane = tool->get_SketchPlane();
        EXPECT_NE(plane, nullptr) << "the face was not taken";
        if (plane == nullptr)
            return nullptr;
        hover(on_screen(60.0, 30.0, top));  // the snap markers are made
        snap_point* marker = nullptr;
        (void)plane->find_nearest_SnapPoint(SPAposition(0.0, 0.0, top) * plane->get_ModelToSketchTransform(), marker,
                                            0xffff);
        SPAposition corner(0.0, 0.0, top);
        if (marker != nullptr)
            (void)marker->get_LocalPosition(corner);
        corner = corner * plane->get_SketchToModelTransform();
        PlateWindowGl::click(on_screen(corner) + QPoint(3, -3));
        EXPECT_TRUE(tool->is_Placing()) << "the origin was not taken";
        click(30.0, 20.0);
        test_support::settle_events();
        punch_feature_ver2* made = tool->get_LastPunch();
        if (after == PunchTool::put_away) {
            tools.ActivateTool(tool_none, true);
            test_support::settle_events();
        }
        return made;
    }

    CornerWindowGl() : PlateWindowGl(60.0) {}

    static constexpr double top = 2.0;  // the plate's top face
    static constexpr double thickness = 2.0;

    // Drawn as it is now first: a pick finds what was drawn last.
    void click(double x, double y, double z = top)
    {
        (void)view_->gl_widget()->grabFramebuffer();
        PlateWindowGl::click(on_screen(x, y, z));
    }

    // The four corners in one feature of the kind, the part rebuilt and
    // redrawn. (In the window a tool's second corner cannot be picked yet:
    // after a tool rebuilds the part the window does not redraw it, a fault
    // of the window road mended apart.)
    template <class Corner>
    Corner* all_four_corners(Corner* made)
    {
        const ENTITY_LIST flats = part()->get_FlatObjects();
        EXPECT_EQ(flats.count(), 1);
        const auto* flat = static_cast<const flat_object*>(flats[0]);
        const double w = plate_width_;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {100.0, w}, {0.0, w}}) {
            VERTEX_REFERENCE corner;
            EXPECT_TRUE(find_vertex_reference_at(flat, SPAposition(x, y, 0.0), corner)) << x << ", " << y;
            EXPECT_NE(made->add_Corner(corner), nullptr) << x << ", " << y;
        }
        EXPECT_FALSE(regenerate_part(part()).status.is_error());
        shell::DocumentDisplay::of_root(view_->document().root())->rebuild_part(part());
        // The sketch's outline and handles away, as the corner tools put
        // them away: the plate's own edges are picked, not the sketch's.
        (void)set_all_display_objects(false);
        (void)made->set_ShowDisplayObjects(true);
        made->update_display();
        test_support::settle_events();
        return made;
    }
    fillet_feature* four_fillets(double radius)
    {
        fillet_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_fillet_feature(part(), radius, &made).ok());
        return all_four_corners(made);
    }
    chamfer_feature* four_chamfers(double d1, double d2)
    {
        chamfer_feature* made = nullptr;
        EXPECT_TRUE(api_qvl_create_chamfer_feature(part(), d1, d2, &made).ok());
        made->set_ChamferMode(chamfer_feature::two_distances);
        return all_four_corners(made);
    }

    // The tool by its toolbar button; a click on one side near each corner (on
    // a side no corner was cut on yet, so that the nearer end of the picked
    // side is the corner), the first `corners` of the four; Escape ends the
    // tool. The corners' features in the part's history, last first.
    std::vector<feature*> corners_by_the_tool(int command, int corners = 4)
    {
        // The Designer toolbar's button: the part's making (no click of the
        // user's) enables it, as the user sees it.
        QAction* button = app_.main_frame()->action(command);
        EXPECT_NE(button, nullptr);
        if (button != nullptr) {
            EXPECT_TRUE(test_support::run_events_until([button] { return button->isEnabled(); }));
            button->trigger();
        }
        test_support::settle_events();
        EXPECT_TRUE(
            view_->tool_manager().IsToolActive(command == services::ids::ID_FILLET ? tool_fillet : tool_chamfer))
            << "the button starts the tool";
        // The sides y = 0 and x = 100 face the first view, y = w the view
        // from behind; the side x = 0 is seen from neither.
        const double w = plate_width_;
        const struct {
            int view;
            double x, y;
        } clicks[] = {{0, 10.0, 0.0}, {0, 100.0, 10.0}, {services::ids::ID_VIEW_ISO_LEFT_BACK, 90.0, w}, {0, 10.0, w}};
        for (const auto& c : clicks) {
            if (corners-- <= 0)
                break;
            if (c.view != 0) {
                EXPECT_TRUE(app_.main_frame()->run_command(c.view));
            }
            test_support::settle_events();
            click(c.x, c.y);
            test_support::settle_events();
        }
        QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(view_->gl_widget(), &escape);
        test_support::settle_events();
        EXPECT_FALSE(
            view_->tool_manager().IsToolActive(command == services::ids::ID_FILLET ? tool_fillet : tool_chamfer));
        std::vector<feature*> made;
        for (feature* f = part()->get_Feature(); f != nullptr; f = f->get_PreviousFeature())
            if (is_fillet_feature(f) || is_chamfer_feature(f))
                made.push_back(f);
        return made;
    }

    static double cut_area(double d1, double d2) { return 100.0 * 60.0 - 4.0 * d1 * d2 / 2.0; }

    // The panel shows 2 and 2; 3 and 1.5 typed key by key and applied cut
    // the four corners to the closed-form area; one undo gives 2 x 2 back.
    void apply_three_by_one_and_a_half(dialogs::CChamferVariablesBar& panel)
    {
        auto* first = panel.findChild<QLineEdit*>("parameter1");
        auto* second = panel.findChild<QLineEdit*>("parameter2");
        EXPECT_DOUBLE_EQ(first->text().toDouble(), 2.0);
        EXPECT_DOUBLE_EQ(second->text().toDouble(), 2.0);

        type_into(first, "3");
        type_into(second, "1.5");
        panel.findChild<QPushButton*>("apply")->click();
        test_support::settle_events();
        EXPECT_NEAR(plate_area(), cut_area(3.0, 1.5), 1e-6 * cut_area(3.0, 1.5));
        undo();
        EXPECT_NEAR(plate_area(), cut_area(2.0, 2.0), 1e-6 * cut_area(2.0, 2.0)) << "one undo step back to 2 x 2";
    }

    void undo()
    {
        ASSERT_TRUE(app_.main_frame()->run_command(services::ids::ID_UNDO));
        test_support::settle_events();
    }

    smpart* part() const { return view_->document().root()->get_FirstSMPart(); }

    // The plate's area: its solid's volume over the thickness.
    double plate_area() const
    {
        BODY* solid = part()->unite_Bodies3D();
        double volume = 0.0;
        EXPECT_NE(solid, nullptr);
        if (solid != nullptr) {
            EXPECT_TRUE(api_body_volume(solid, volume).ok());
            api_delent(solid);
        }
        return volume / thickness;
    }

    // How many of the owner's dimensions of the view type the program shows.
    static int shown_dimensions(ENTITY* owner, int view_type, std::initializer_list<int> parameters, int copies)
    {
        auto* maker = dynamic_cast<display::FeatureDimensionObjectMaker*>(&dimensions::feature_dimension_drawing());
        EXPECT_NE(maker, nullptr) << "the program draws the features' dimensions";
        int shown = 0;
        for (int parameter : parameters)
            for (int copy = 0; copy < copies; ++copy)
                if (EntityDisplayObject* object =
                        maker != nullptr ? maker->object_of(owner, view_type, parameter, copy) : nullptr;
                    object != nullptr && object->get_Visible())
                    ++shown;
        return shown;
    }
};

}  // namespace shell_test
