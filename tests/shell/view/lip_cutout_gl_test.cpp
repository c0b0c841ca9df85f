// Under a real display (xvfb-run): a lip made with the Lip/Cutout tool in
// the program's window, the plate's sketch selected (its handles shown) and
// its plane showing its construction lines, beside a second part whose
// square sketch and plane show theirs too. After OK the window draws no
// construction line, no dimension of one, no plane and no handle of either
// part: the tool switched them off when it started and again once the lip
// and its dimension lines were made. What the window draws is read from its
// view rendered into a recorder, nothing switched off by the test.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/sketch_display_object_maker.h"
#include "lip_cutout_window_gl.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/neighbour_slot.h"
#include "platform/vm/draw/recorder.h"
#include "sketch/construction_entity.h"
#include "sketch/sketch_create_operations.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "sketch/snap_point_kinds.h"
#include "tools/tool_manager.h"

namespace {

// The features' widgets of one part that the window draws, by kind.
struct DrawnWidgets {
    int planes = 0;                  // a plane's axes and grid
    int construction_lines = 0;      // a construction line itself
    int line_dimensions = 0;         // the dimension of a dimensioned line
    int sketch_handles = 0;          // vertex, mid-point and centre handles
    int radius_dimensions = 0;       // a sketch side's radius

    int total() const { return planes + construction_lines + line_dimensions + sketch_handles + radius_dimensions; }
};

class LipCutoutGl : public shell_test::LipCutoutWindowGl {
protected:
    void SetUp() override
    {
        LipCutoutWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        maker_ = dynamic_cast<display::SketchDisplayObjectMaker*>(NeighbourSlot<SketchDisplayObjects>::installed());
        ASSERT_NE(maker_, nullptr);
        plate_ = root_->get_FirstSMPart();
        // The second part: a 40 x 40 square on a plane of its own, beside
        // the plate at x 130 .. 170.
        ASSERT_TRUE(api_qvl_create_smpart(root_, &other_, 2.0, 2.0, "").ok());
        sketch_plane* other_plane = nullptr;
        ASSERT_TRUE(api_qvl_create_sketch_plane(other_, {}, {}, 0, &other_plane).ok());
        other_sketch_ = add_square(other_, other_plane, {130.0, 0.0, 0.0}, 40.0);
        ASSERT_NE(other_sketch_, nullptr);
        ASSERT_TRUE(api_run([&] { EXPECT_FALSE(regenerate_part(other_).status.is_error()); }).ok());
        view_->AddViewedPart(other_);
        view_->UpdateDisplayedObjects();
        // Seen from the top, as one edits a sketch.
        view_->ApplyPreset(1);
        view_->OnZoomExtents();
        test_support::settle_events();
    }

    // The display objects the window's view draws now.
    std::set<const IVMDisplayObject*> drawn_objects() const
    {
        vm_view& view = view_->vis_view();
        vm_draw_recorder recorder(view.camera(), view.get_Width(), view.get_Height());
        view.Render(recorder);
        const std::vector<IVMDisplayObject*> drawn = recorder.drawn_objects();
        return {drawn.begin(), drawn.end()};
    }

    // The widgets of the part's planes, construction lines and sketches
    // among what the window draws, in both kinds of view (flat pattern and
    // model) the program makes them for.
    DrawnWidgets drawn_widgets(smpart* part) const
    {
        const std::set<const IVMDisplayObject*> drawn = drawn_objects();
        // The program's objects answer the drawing interface beside their own.
        const auto is_drawn = [&](EntityDisplayObject* object) {
            return object != nullptr && drawn.count(dynamic_cast<const IVMDisplayObject*>(object)) != 0;
        };
        DrawnWidgets widgets;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature()) {
            if (auto* plane = dynamic_cast<sketch_plane*>(f)) {
                widgets.planes += is_drawn(maker_->object_of(plane)) ? 1 : 0;
                for (construction_entity* e = plane->get_ConstructionEntity(); e != nullptr;
                     e = e->get_NextConstructionEntity()) {
                    widgets.construction_lines += is_drawn(maker_->object_of(e)) ? 1 : 0;
                    for (int widget : {2, 3})
                        widgets.line_dimensions += is_drawn(maker_->dimension_of(e, widget)) ? 1 : 0;
                }
            }
            if (!is_sketch_feature(f))
                continue;
            const auto* sketch = static_cast<const sketch_feature*>(f);
            for (int i = 0; i < sketch->get_VertexCount(); ++i)
                for (int widget : {0, 1}) {
                    for (int id : {i, ~i, 1000 + i})
                        widgets.sketch_handles += is_drawn(maker_->sketch_handle_of(sketch, id, widget)) ? 1 : 0;
                    widgets.radius_dimensions += is_drawn(maker_->radius_dimension_of(sketch, i, widget)) ? 1 : 0;
                }
        }
        return widgets;
    }

    int construction_lines_of(smpart* part) const
    {
        int count = 0;
        for (feature* f = part->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
            if (auto* plane = dynamic_cast<sketch_plane*>(f))
                for (construction_entity* e = plane->get_ConstructionEntity(); e != nullptr;
                     e = e->get_NextConstructionEntity())
                    ++count;
        return count;
    }

    // The plate's area: its solid's volume over the thickness.
    double plate_area() const
    {
        double volume = 0.0;
        EXPECT_TRUE(api_body_volume(plate_sketch()->get_FlatObject()->get_Body3D(), volume).ok());
        return volume / 2.0;
    }

    display::SketchDisplayObjectMaker* maker_ = nullptr;
    smpart* plate_ = nullptr;
    smpart* other_ = nullptr;
    sketch_feature* other_sketch_ = nullptr;
};

// The plate's bottom side, from (0, 0) to (100, 0), carries a snap point at
// its start and the side after it one at the bottom side's end, so the lip
// of 10 at 20 and 30 gets its dimension lines (A, B, C and the offset
// line), shown on the plane as they are made. The plate grows by 50 x 10.
TEST_F(LipCutoutGl, AfterOkNoConstructionLineOrHandleOfAnyPartIsDrawn)
{
    sketch_feature* plate = plate_sketch();
    ASSERT_NE(plate, nullptr);
    ASSERT_TRUE(api_run([&] {
                    (void)new snap_point_position(plate->get_Edge(0), plate, true, plate->get_VertexPosition(0));
                    (void)new snap_point_position(plate->get_Edge(1), plate, true, plate->get_VertexPosition(1));
                }).ok());
    // Each part's plane shows its lines, each sketch is selected and shows
    // its handles.
    for (sketch_feature* sketch : {other_sketch_, plate}) {
        auto* plane = dynamic_cast<sketch_plane*>(sketch->get_SketchPlane());
        ASSERT_NE(plane, nullptr);
        (void)plane->set_ShowDisplayObjects(true);
        ASSERT_TRUE(sketch->edit(1));
    }
    test_support::settle_events();
    for (smpart* part : {plate_, other_}) {
        SCOPED_TRACE(part == plate_ ? "the plate" : "the other part");
        const DrawnWidgets before = drawn_widgets(part);
        EXPECT_EQ(before.planes, 1);
        EXPECT_GT(before.sketch_handles, 0);
    }
    EXPECT_GT(drawn_widgets(plate_).construction_lines, 0) << "the plate's plane has lines of its own";
    const int lines_before = construction_lines_of(plate_);

    ASSERT_NO_FATAL_FAILURE(make_lip_with_the_tool({35.0, 0.0, 2.0}, {false, "10", "20", "30"}));
    EXPECT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none) << "OK ends the tool";
    ASSERT_EQ(plate->get_VertexCount(), 8);
    EXPECT_NEAR(plate_area(), 100.0 * 50.0 + 50.0 * 10.0, 1e-6);
    EXPECT_EQ(construction_lines_of(plate_), lines_before + 4) << "A, B, C and the offset line";

    for (smpart* part : {plate_, other_}) {
        SCOPED_TRACE(part == plate_ ? "the plate" : "the other part");
        const DrawnWidgets after = drawn_widgets(part);
        EXPECT_EQ(after.planes, 0);
        EXPECT_EQ(after.construction_lines, 0);
        EXPECT_EQ(after.line_dimensions, 0);
        EXPECT_EQ(after.sketch_handles, 0);
        EXPECT_EQ(after.radius_dimensions, 0);
    }
    app_.ExitInstance();
}

}  // namespace
