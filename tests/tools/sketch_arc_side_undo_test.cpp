// An arc side of a sketched plate comes back whole with one Undo after an
// edit moved one of its ends: a lip whose flank runs on along the arc's
// tangent (the lip tool moves the arc's end and the arc follows it, keeping
// its radius), and "Edit Dimension" on the arc end's vertex (the vertex
// slides along the arc's circle). Each undo gives back the saved text (to
// 1e-9), the plate's area and its volume; the edits build the closed-form
// outline first.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "display/dimension_display_object.h"
#include "display/display_seams.h"
#include "lip_cutout_plate.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/vm/com/interface_ptr.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "text_differences.h"
#include "tool_harness.h"
#include "tools/lip_cutout_creation.h"
#include "tools/lip_cutout_outline.h"
#include "typed_dimension_value.h"

namespace {

constexpr double thickness = 2.0;

// The area a circular segment of the radius over the angle adds beyond its
// chord.
double segment_area(double radius, double angle) { return 0.5 * radius * radius * (angle - std::sin(angle)); }

class ArcSideUndo : public ::testing::Test {
protected:
    ArcSideUndo() { plate = lip_test::sketch_plate(harness); }

    double volume() const
    {
        double v = 0.0;
        EXPECT_TRUE(api_body_volume(plate->get_FlatObject()->get_Body3D(), v).ok());
        return v;
    }

    // Outside the edit's undo step: the reshaping joins the plate's making.
    void reshape(const std::function<void()>& change)
    {
        ASSERT_TRUE(api_run([&] {
                        change();
                        EXPECT_TRUE(plate->apply_to_Body());
                        EXPECT_FALSE(regenerate_part(plate->get_SMPart()).status.is_error());
                    }).ok());
        harness.history()->clear_RedoList();
    }

    // One Undo gives back what was saved before the edit.
    void expect_one_undo_gives_back(const std::string& text, double volume_before)
    {
        ASSERT_TRUE(harness.undo());
        harness.history()->clear_RedoList();
        EXPECT_EQ(test_support::records_differing_beyond(harness.model_text(), text, 1e-9), "");
        EXPECT_NEAR(volume(), volume_before, 1e-6);
    }

    tool_harness::ToolHarness harness;
    lip_test::HundredByFiftyDialog dialog;
    ScopedNeighbour<CreateSketchDialog> installed{&dialog};
    sketch_feature* plate = nullptr;
};

// The plate (0, 0), (100, 0), (100, 50), then a quarter arc of radius 30
// about (100, 20) to (70, 20), bulging out of the plate, then (0, 50). The
// arc leaves (100, 50) level, along the flank of a lip on the right side:
// the whole side moved out by 10 takes (100, 0) and (100, 50) out to x =
// 110, and the arc follows its end there, keeping its radius and bulge.
TEST_F(ArcSideUndo, ALipWhoseFlankRunsOnAlongAnArcsTangentMovesTheArcsEndAndOneUndoGivesTheArcBack)
{
    ASSERT_NE(plate, nullptr);
    reshape([&] {
        ASSERT_TRUE(plate->insert_Vertex(2, true, SPAposition(70, 20, 0)));
        const double leg = 30.0 / std::numbers::sqrt2;
        ASSERT_TRUE(plate->move_MidPoint(2, SPAposition(100.0 - leg, 20.0 + leg, 0)));
    });
    ASSERT_EQ(plate->get_VertexCount(), 5);
    ASSERT_NEAR(plate->get_Radius(2), 30.0, 1e-9);
    ASSERT_NEAR((plate->get_ArcCenter(2) - SPAposition(100, 20, 0)).len(), 0.0, 1e-9);
    const double plate_area = 3500.0 + segment_area(30.0, std::numbers::pi / 2.0);
    ASSERT_NEAR(volume(), plate_area * thickness, 1e-6);
    const std::string before = harness.model_text();

    const lip_cutout::Values whole_side{10.0, 0.0, 0.0, 0.0, lip_cutout::two_distances};
    ASSERT_TRUE(lip_cutout::corners_for(lip_cutout::outline_of(plate, 1), whole_side).valid) << "OK is offered";
    const lip_cutout::Result made = lip_cutout::apply(plate, 1, whole_side);
    ASSERT_TRUE(made.ok) << made.why;

    const SPAposition built[] = {{0, 0, 0}, {110, 0, 0}, {110, 50, 0}, {70, 20, 0}, {0, 50, 0}};
    ASSERT_EQ(plate->get_VertexCount(), 5) << "both corners moved, none inserted";
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR((plate->get_VertexPosition(k) - built[k]).len(), 0.0, 1e-9) << "vertex " << k;
    EXPECT_NEAR(plate->get_Radius(2), 30.0, 1e-9);
    EXPECT_NEAR((plate->get_ArcCenter(2) - built[2]).len(), 30.0, 1e-9);
    EXPECT_NEAR((plate->get_ArcCenter(2) - built[3]).len(), 30.0, 1e-9);
    // The chord from (110, 50) to (70, 20) is 50 long.
    const double built_area = 3850.0 + segment_area(30.0, 2.0 * std::asin(25.0 / 30.0));
    EXPECT_NEAR(volume(), built_area * thickness, 1e-6);

    expect_one_undo_gives_back(before, plate_area * thickness);
    EXPECT_NEAR((plate->get_ArcCenter(2) - SPAposition(100, 20, 0)).len(), 0.0, 1e-9);
}

// The plate: its top side (100, 50)-(0, 50) an arc of radius 60
// bending inwards. The X of vertex 3, the arc's end (0, 50), edited to 10
// through its dimension's "Edit Dimension": the vertex slides along the
// arc's circle to (10, 38.45), the arc keeping its centre and radius.
TEST_F(ArcSideUndo, AnEditDimensionOnAnArcsEndAndOneUndoGiveTheArcBack)
{
    ASSERT_NE(plate, nullptr);
    reshape([&] { EXPECT_TRUE(plate->set_Radius(2, 60.0, false)); });
    const SPAposition centre(50.0, 50.0 + std::sqrt(1100.0), 0.0);
    ASSERT_NEAR((plate->get_ArcCenter(2) - centre).len(), 0.0, 1e-9);
    const double plate_area = 5000.0 - segment_area(60.0, 2.0 * std::asin(50.0 / 60.0));
    ASSERT_NEAR(volume(), plate_area * thickness, 1e-6);
    const std::string before = harness.model_text();

    sketch_vertex_dimensions* corner = plate->get_VertexDimensions(3);
    ASSERT_NE(corner, nullptr);
    const InterfacePtr<vm_qvl_dimension_display_object> dimension = vm_make<vm_qvl_dimension_display_object>();
    dimension->set_Entity(corner);
    dimension->SetLinear({0, 50, 0}, {0, 50, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 1}, nullptr, nullptr,
                         sketch_vertex_dimensions::distance_x_parameter, 0, 3);
    {
        const tools_test::TypedDimensionValue typed(10.0);
        EXPECT_TRUE(dimension->OnContextMenuCommand(nullptr, command_edit_dimension));
    }
    dimension->set_Entity(nullptr);

    const SPAposition slid(10.0, centre.y() - std::sqrt(3600.0 - 1600.0), 0.0);
    EXPECT_NEAR((plate->get_VertexPosition(3) - slid).len(), 0.0, 1e-9);
    EXPECT_NEAR((plate->get_ArcCenter(2) - centre).len(), 0.0, 1e-9);
    EXPECT_NEAR(plate->get_Radius(2), 60.0, 1e-9);
    // The polygon (0, 0), (100, 0), (100, 50), the slid end, less the arc's
    // segment over its shorter chord.
    const double chord = (slid - SPAposition(100, 50, 0)).len();
    const double polygon = 0.5 * std::fabs(100.0 * 50.0 + 100.0 * slid.y() - 50.0 * slid.x());
    EXPECT_NEAR(volume(), (polygon - segment_area(60.0, 2.0 * std::asin(0.5 * chord / 60.0))) * thickness, 1e-6);

    expect_one_undo_gives_back(before, plate_area * thickness);
    EXPECT_NEAR((plate->get_VertexPosition(3) - SPAposition(0, 50, 0)).len(), 0.0, 1e-9);
}

}  // namespace
