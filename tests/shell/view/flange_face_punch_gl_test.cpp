// Under a real display (xvfb-run), with mouse and key events sent to the 3D
// window as the user's sends them: a 90° flange of 30 stands on the plate's
// front edge, seen from the front. The punch tool takes the flange's face,
// draws its corner markers on the flange (not mirrored below the plate),
// takes the origin at the flange's corner marker, and a Ø10 punch placed
// by a click and moved by the panel's typed distances, 20 along and 10 up,
// cuts the flange there. Escape ends the tool and takes the markers away.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dialogs/panels/punch_bar.h"
#include "event_waits.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/command_ids.h"
#include "platform/vm/view/view.h"
#include "shell/frame/frame_panels.h"
#include "plate_window_gl.h"
#include "punch/punch_feature_base.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point.h"
#include "tools/flange_creation.h"
#include "tools/punch_tool.h"
#include "tools/tool_manager.h"
#include "united_sheet_area.h"

namespace {

using flat_pattern_measure::united_sheet_area;

class FlangeFacePunchGl : public shell_test::PlateWindowGl {
protected:
    smpart* part() const { return view_->document().root()->get_FirstSMPart(); }

    // The flange on the plate's front edge (as the outline runs, (0, 0) to
    // (100, 0)), drawn as Update model draws it.
    flange_creation::Result make_front_flange()
    {
        flat_object* plate = nullptr;
        for (feature* f = part()->get_FirstFeature(); f != nullptr && plate == nullptr; f = f->get_NextFeature())
            if (auto* sketch = dynamic_cast<sketch_feature*>(f))
                plate = sketch->get_FlatObject();
        EXPECT_NE(plate, nullptr);
        flange_creation::Request request;
        request.flat = plate;
        EXPECT_TRUE(find_vertex_reference_at(plate, SPAposition(0, 0, 0), request.start));
        EXPECT_TRUE(find_vertex_reference_at(plate, SPAposition(100, 0, 0), request.end));
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        request.length_method = 2;
        const flange_creation::Result made = flange_creation::apply(request);
        EXPECT_TRUE(app_.main_frame()->run_command(services::ids::ID_UPDATE_MODEL));
        test_support::settle_events();
        return made;
    }

    // Seen from the front, brought close to the flange.
    void look_at_the_flange_from_the_front(const SPAposition& middle)
    {
        vm_camera& camera = view_->vis_view().camera();
        const vm_vec3 target{middle.x(), middle.y(), middle.z()};
        camera.set_PositionTargetUp(target + vm_vec3{0.0, -300.0, 0.0}, target, vm_vec3{0.0, 0.0, 1.0});
        view_->ZoomExtentsImmediate(true);
        view_->RefreshCamera();
        test_support::settle_events();
    }
};

TEST_F(FlangeFacePunchGl, APunchPutOnTheFlangeFaceCutsItThereAndEscapeTakesTheMarkersAway)
{
    const flange_creation::Result made = make_front_flange();
    ASSERT_TRUE(made.ok) << made.why;
    // The flange's outer face and its corner at the edge's end, in the model
    // (a flat's model frame already holds the part's transform).
    const flat_object* flange = made.sketch->get_FlatObject();
    ASSERT_EQ(made.sketch->get_VertexCount(), 4);
    SPAposition corner(0, 0, 1e9);  // at x 100, the lower one
    double top = -1e9;
    for (int i = 0; i < 4; ++i) {
        const SPAposition p = made.sketch->get_Vertex3DPosition(i);
        if (std::fabs(p.x() - 100.0) < 1e-6 && p.z() < corner.z())
            corner = p;
        top = std::max(top, p.z());
    }
    ASSERT_LT(corner.z(), top - 20.0);
    const SPAposition far(0.0, corner.y(), top);
    const double face_y = corner.y();
    look_at_the_flange_from_the_front(SPAposition(50.0, face_y, (corner.z() + far.z()) / 2));
    const double before = united_sheet_area(part());

    vm_qvl_tool_manager& tools = view_->tool_manager();
    tools.ActivateTool(tool_punch, true);
    auto* punch_tool = dynamic_cast<vm_qvl_punch_tool*>(tools.tool(tool_punch));
    ASSERT_NE(punch_tool, nullptr);
    punch_tool->SetCircular(10.0);
    click(on_screen({50.0, face_y, corner.z() + 15.0}));
    sketch_plane* plane = punch_tool->get_SketchPlane();
    ASSERT_EQ(plane, made.plane) << "the flange's face was not taken";
    ASSERT_TRUE(punch_tool->origin_checked());

    // The markers are made; the corner's stands on the flange's corner.
    hover(on_screen({60.0, face_y, corner.z() + 10.0}));
    snap_point* found = nullptr;
    (void)plane->find_nearest_SnapPoint(corner * plane->get_ModelToSketchTransform(), found, 0xffff);
    ASSERT_NE(found, nullptr);
    SPAposition local;
    ASSERT_TRUE(found->get_LocalPosition(local));
    const SPAposition marker = local * plane->get_SketchToModelTransform();
    EXPECT_NEAR(marker.x(), corner.x(), 1e-9);
    EXPECT_NEAR(marker.z(), corner.z(), 1e-9);
    EXPECT_NEAR(marker.y(), face_y, 2.0 + 1e-9);

    // Just above the marker, away from the bend's markers close below it.
    click(on_screen(marker) + QPoint(2, -2));
    ASSERT_TRUE(punch_tool->is_Placing());
    // Clicked near (80, 10 up), then 20 and 10 typed and applied.
    const SPAposition put(80.0, face_y, corner.z() + 10.0);
    click(on_screen(put));
    punch_feature_ver2* punch = punch_tool->get_LastPunch();
    ASSERT_NE(punch, nullptr);
    auto* bar = dynamic_cast<dialogs::CPunchBar*>(app_.main_frame()->GetVariablesPanel(shell::bar_punch));
    ASSERT_NE(bar, nullptr);
    auto* distance1 = bar->findChild<QLineEdit*>("distance1");
    auto* distance2 = bar->findChild<QLineEdit*>("distance2");
    auto* apply = bar->findChild<QPushButton*>("apply");
    ASSERT_NE(distance1, nullptr);
    ASSERT_NE(distance2, nullptr);
    ASSERT_NE(apply, nullptr);
    type_into(distance1, "20");
    type_into(distance2, "10");
    apply->click();
    test_support::settle_events();
    EXPECT_NEAR(punch->get_Distance1(), 20.0, 1e-9);
    EXPECT_NEAR(punch->get_Distance2(), 10.0, 1e-9);
    EXPECT_NEAR(before - united_sheet_area(part()), 25.0 * std::numbers::pi, 1e-6);
    const SPAposition cut = punch->get_CenterPosition() * flange->get_ReferenceToModelTransf();
    EXPECT_NEAR(cut.x(), put.x(), 1e-9);
    EXPECT_NEAR(cut.y(), face_y, 1e-9);
    EXPECT_NEAR(cut.z(), put.z(), 1e-9);

    // Escape ends the tool; the plane keeps no markers.
    QKeyEvent escape(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view_->gl_widget(), &escape);
    test_support::settle_events();
    EXPECT_FALSE(tools.IsToolActive(tool_punch));
    EXPECT_TRUE(plane->get_SnapPoints().empty());
}

}  // namespace
