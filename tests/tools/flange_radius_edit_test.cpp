// Editing the inner radius of a flange's bend on a 100 x 60 x 2 plate, as
// the Bend panel does (one undo step, then the part regenerated from the
// bend): the relief before the bend sets the edge back by the new r + t, the
// bend zone grows or shrinks across the edge, and the flange's sketch
// plane, its flat and its rectangle follow to the bend's far side. One undo
// gives back the text saved before the edit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "features/feature_create_operations.h"
#include "features/flange_bend_feature.h"
#include "features/flat_feature.h"
#include "features/register_feature_classes.h"
#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/create_operations.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model_test_support.h"
#include "objects_test_support.h"
#include "platform/kernel/modeling/mass_props.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_plane.h"
#include "text_differences.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"

namespace {

constexpr double radius_edit_thickness = 2.0;
constexpr double radius_edit_first_radius = 1.0;
constexpr int radius_edit_parameter = 4;  // the bend's inner radius

// A 100 x 60 plate with inner radius 1, and a 90 degree flange of length 30
// on its top edge (from (100, 60) to (0, 60)): relief "None", align
// "Outside", so that the flange's outer face stands on the picked edge.
class FlangeRadiusEdit : public ::testing::TestWithParam<double> {
protected:
    FlangeRadiusEdit()
    {
        register_feature_classes();
        EXPECT_TRUE(
            api_qvl_create_smpart(harness.root(), &part, radius_edit_thickness, radius_edit_first_radius, "").ok());
        EXPECT_TRUE(api_qvl_create_flat_feature(part, &plate).ok());
        EXPECT_TRUE(plate->create_FlatObject({}, {}, 0, true, nullptr).ok());
        EXPECT_TRUE(plate->get_FlatObject()->build_Body1D(objects_test::rectangle(0.0, 0.0, 100.0, 60.0)).ok());
        EXPECT_FALSE(regenerate_part(part).status.is_error());
        request.flat = plate->get_FlatObject();
        EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(100.0, 60.0, 0.0), request.start));
        EXPECT_TRUE(find_vertex_reference_at(request.flat, SPAposition(0.0, 60.0, 0.0), request.end));
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        request.length_method = 2;
    }

    // What the Bend panel's Apply does with a new radius.
    RegenerationResult edit_radius(flange_bend_feature* bend, double radius)
    {
        const double old_radius = bend->get_DoubleParameter(radius_edit_parameter);
        record_delta_state_event();
        double taken = 0.0;
        EXPECT_TRUE(bend->set_DoubleParameter(radius_edit_parameter, radius, taken, 0));
        EXPECT_DOUBLE_EQ(taken, radius);
        record_change_double_event(bend, radius_edit_parameter, old_radius, taken);
        return regenerate_part(part, bend);
    }

    double plate_volume() const
    {
        double volume = 0.0;
        EXPECT_TRUE(api_body_volume(plate->get_FlatObject()->get_Body3D(), volume).ok());
        return volume;
    }

    tool_harness::ToolHarness harness;
    smpart* part = nullptr;
    flat_feature* plate = nullptr;
    flange_creation::Request request;
};

// The rectangle's corners in model space: its base side on the bend's far
// side at the height r + t above the plate's underside, on the flange's
// outer face y = 60; its far side the sketch's 30 - (1 + t) = 27 higher.
void expect_flange_corners(const sketch_feature* sketch, double r, double t, const char* when)
{
    const double base = r + t;
    const double far = base + 30.0 - (radius_edit_first_radius + t);
    const double expected[4][3] = {{0.0, 60.0, base}, {100.0, 60.0, base}, {100.0, 60.0, far}, {0.0, 60.0, far}};
    ASSERT_EQ(sketch->get_VertexCount(), 4) << when;
    for (int i = 0; i < 4; ++i) {
        const SPAposition p = sketch->get_Vertex3DPosition(i);
        EXPECT_NEAR(p.x(), expected[i][0], 1e-9) << when << ", corner " << i;
        EXPECT_NEAR(p.y(), expected[i][1], 1e-9) << when << ", corner " << i;
        EXPECT_NEAR(p.z(), expected[i][2], 1e-9) << when << ", corner " << i;
    }
}

TEST_P(FlangeRadiusEdit, TheFlangeStandsOnTheBendsFarSideAndOneUndoGivesTheTextBack)
{
    const double r = GetParam(), t = radius_edit_thickness;
    const flange_creation::Result made = flange_creation::apply(request);
    ASSERT_TRUE(made.ok) << made.why;
    ASSERT_NE(made.sketch, nullptr);
    expect_flange_corners(made.sketch, radius_edit_first_radius, t, "as made");
    const std::string saved = model_test::save_text_undated(harness.root());
    const int markers = harness.undo_markers();

    const RegenerationResult edited = edit_radius(made.bend, r);
    EXPECT_FALSE(edited.status.is_error());
    EXPECT_EQ(edited.failed.iteration_count(), 0);
    for (const std::string& message : edited.messages)
        ADD_FAILURE() << message;
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    expect_flange_corners(made.sketch, r, t, "after the edit");
    // The relief sets the whole edge back by the new r + t.
    EXPECT_NEAR(plate_volume(), 100.0 * (60.0 - (r + t)) * t, 1e-6);
    // A second regeneration finds everything where the first left it.
    EXPECT_FALSE(regenerate_part(part).status.is_error());
    expect_flange_corners(made.sketch, r, t, "regenerated again");

    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(harness.undo_markers(), markers);
    expect_flange_corners(made.sketch, radius_edit_first_radius, t, "after undo");
    // The same records word for word, numbers equal to 1e-9: the
    // rectangle's coordinates on the flange are measured in the bend's
    // unrolled frame, which the radius moves by an irrational amount and
    // undo moves back, leaving a last-digit round-off (28 against
    // 27.999999999999986 at r = 0.5).
    EXPECT_EQ(test_support::words_differing_beyond(model_test::save_text_undated(harness.root()), saved, 1e-9), "");
}

INSTANTIATE_TEST_SUITE_P(Radii, FlangeRadiusEdit, ::testing::Values(3.0, 0.5));

}  // namespace
