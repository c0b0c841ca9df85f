// "Adjust to sketch" on a 90 degree flange of length 30 over the whole long
// edge of the 100 x 50 x 2 plate, relief "None" and align "Outside" (the
// whole edge set back by r + t = 4): the flange's rectangle stands on the
// bend's far edge y = 50, z = 4 from x = 0 (relief 2's corner) to x = 100
// (relief 1's corner). The fit is measured in the sketch's own frame, is
// refused for a first side off that edge or one the bend cannot span, and
// its undo gives the saved text back byte for byte.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/flange_bend_feature.h"
#include "features/flange_bend_placement.h"
#include "flange_plate.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/math/spa_vector.h"
#include "sketch/flange_reliefs_to_sketch.h"
#include "sketch/sketch_feature.h"
#include "tool_harness.h"
#include "tools/flange_creation.h"

namespace adjust_to_sketch_test {

class AdjustToSketch : public ::testing::Test {
protected:
    AdjustToSketch() : plate(flange_test::make_plate(harness.root()))
    {
        flange_creation::Request request;
        request.flat = plate.flat();
        request.start = flange_test::corner(plate, 100, 50);
        request.end = flange_test::corner(plate, 0, 50);
        request.angle_degrees = 90.0;
        request.flat_length = 30.0;
        request.length_method = 2;
        made = flange_creation::apply(request);
        EXPECT_TRUE(made.ok) << made.why;
        sketch = made.sketch;
    }

    // Moves the given vertices by shift in the model and commits the
    // sketch, as an edit by hand does.
    void move_vertices(const std::vector<int>& vertices, const SPAvector& shift, bool commit = true)
    {
        const SPAtransf to_model = sketch->get_FlatObject()->get_ReferenceToModelTransf();
        const SPAvector in_sketch = shift * to_model.inverse();
        for (int i : vertices)
            ASSERT_TRUE(sketch->set_VertexPosition(i, sketch->get_VertexPosition(i) + in_sketch, false, false, true));
        if (commit) {
            ASSERT_TRUE(sketch->commit_Edit());
        }
    }

    double relief(int id) const { return made.bend->get_DoubleParameter(id); }

    tool_harness::ToolHarness harness;
    flange_test::Plate plate;
    flange_creation::Result made;
    sketch_feature* sketch = nullptr;
};

void expect_model_at(const SPAposition& p, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(p.x(), x, 1e-9) << what;
    EXPECT_NEAR(p.y(), y, 1e-9) << what;
    EXPECT_NEAR(p.z(), z, 1e-9) << what;
}

// The first side pulled in to x = 3 .. 96: relief 2 grows by 3, relief 1 by
// 4; the sketch stays where it is, vertices 0 and 1 now bound to the
// bend's new far corners. Undo gives the text back byte for byte.
TEST_F(AdjustToSketch, AShorterFirstSideWidensBothReliefsAndUndoIsExact)
{
    ASSERT_TRUE(made.ok);
    move_vertices({0, 3}, SPAvector(3, 0, 0));
    move_vertices({1, 2}, SPAvector(-4, 0, 0));
    expect_model_at(sketch->get_Vertex3DPosition(0), 3, 50, 4, "first side's start");
    expect_model_at(sketch->get_Vertex3DPosition(1), 96, 50, 4, "first side's end");
    const std::string before = harness.model_text();
    const int markers = harness.undo_markers();

    const flange_reliefs::Adjusted adjusted = flange_reliefs::adjust_to_sketch(made.bend);
    ASSERT_TRUE(adjusted.ok) << adjusted.why;
    EXPECT_NEAR(adjusted.at_start, 4.0, 1e-9);
    EXPECT_NEAR(adjusted.at_end, 3.0, 1e-9);
    EXPECT_NEAR(relief(flange_placement::relief1_id), 4.0, 1e-9);
    EXPECT_NEAR(relief(flange_placement::relief2_id), 3.0, 1e-9);
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    expect_model_at(sketch->get_Vertex3DPosition(0), 3, 50, 4, "start kept");
    expect_model_at(sketch->get_Vertex3DPosition(1), 96, 50, 4, "end kept");
    expect_model_at(sketch->get_Vertex3DPosition(2), 96, 50, 30, "far corner kept");

    ASSERT_TRUE(harness.undo());
    harness.history()->clear_RedoList();
    EXPECT_EQ(harness.model_text(), before);
}

// Relief 1 first set to 3, then the first side's end pulled in to x = 94,
// 3 inside the corner at 97: relief 1 grows by exactly its old width, to 6,
// and the sketch stays where it is.
TEST_F(AdjustToSketch, Relief1GrowingByItsOldWidthFitsLikeAnyOther)
{
    ASSERT_TRUE(made.ok);
    double taken = 0.0;
    ASSERT_TRUE(made.bend->set_DoubleParameter(flange_placement::relief1_id, 3.0, taken, 1));
    ASSERT_FALSE(regenerate_part(plate.part).status.is_error());
    move_vertices({1, 2}, SPAvector(-6, 0, 0));
    expect_model_at(sketch->get_Vertex3DPosition(1), 94, 50, 4, "first side's end");

    const flange_reliefs::Adjusted adjusted = flange_reliefs::adjust_to_sketch(made.bend);
    ASSERT_TRUE(adjusted.ok) << adjusted.why;
    EXPECT_NEAR(adjusted.at_start, 3.0, 1e-9);
    EXPECT_NEAR(adjusted.at_end, 0.0, 1e-9);
    EXPECT_NEAR(relief(flange_placement::relief1_id), 6.0, 1e-9);
    expect_model_at(sketch->get_Vertex3DPosition(0), 0, 50, 4, "start kept");
    expect_model_at(sketch->get_Vertex3DPosition(1), 94, 50, 4, "end kept");
}

// Refusals change nothing, not even the history: a first side lifted off
// the far edge, and one so short that the reliefs would overlap.
struct Refusal {
    const char* name;
    std::vector<int> vertices;
    SPAvector shift;
    const char* why;
};

class AdjustToSketchRefusal : public AdjustToSketch, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AdjustToSketchRefusal, LeavesModelAndHistoryAsTheyWere)
{
    ASSERT_TRUE(made.ok);
    // Held as drawn, before the sketch is committed: the base line would
    // pull a committed first side back onto the edge.
    move_vertices(GetParam().vertices, GetParam().shift, false);
    const std::string before = harness.model_text();
    const flange_reliefs::Adjusted adjusted = flange_reliefs::adjust_to_sketch(made.bend);
    EXPECT_FALSE(adjusted.ok);
    EXPECT_EQ(adjusted.why, GetParam().why);
    EXPECT_EQ(harness.model_text(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdjustToSketchRefusal,
    ::testing::Values(Refusal{"FirstSideOffTheFarEdge", {0}, SPAvector(0, 0, 3), flange_reliefs::not_on_far_edge},
                      Refusal{"FirstSideTooShortForTheReliefs", {0, 3}, SPAvector(99.9995, 0, 0),
                              flange_reliefs::too_narrow}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace adjust_to_sketch_test
