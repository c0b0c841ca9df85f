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
#include "long_edge_flange.h"
#include "model/history/history_manager.h"
#include "model/objects/part_regeneration.h"
#include "platform/kernel/bb/api_block.h"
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
        const flange_creation::Request request = flange_test::long_edge_flange_request(plate);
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
    EXPECT_TRUE(sketch->is_VertexAttached(0)) << "the start follows the bend's new corner";
    EXPECT_TRUE(sketch->is_VertexAttached(1)) << "the end follows the bend's new corner";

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
    EXPECT_TRUE(sketch->is_VertexAttached(0)) << "the start follows the bend's corner";
    EXPECT_FALSE(sketch->is_VertexAttached(1)) << "the end kept as it was, free";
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

namespace translate_vertices_test {

// The flange's sketch moved as a whole along its first side (the bend
// line) by shift, in its own frame, either as made (its first side free)
// or after a move by nothing has bound vertices 0 and 1 to the bend's
// corners they stand on; whether they follow a snap point afterwards, and
// how far vertex 0 moved.
struct TranslateCase {
    const char* name;
    bool bound_first;
    double shift;
    bool keep_second_vertex;
    bool attached0;
    bool attached1;
};

class TranslateVertices : public adjust_to_sketch_test::AdjustToSketch,
                          public ::testing::WithParamInterface<TranslateCase> {
protected:
    SPAposition in_frame(int vertex) const
    {
        return sketch->get_VertexPosition(vertex) * sketch->get_FlatObject()->get_ReferenceTransf().inverse();
    }
    bool translate(double along, bool keep_second_vertex)
    {
        const SPAvector shift = SPAvector(along, 0.0, 0.0) * sketch->get_FlatObject()->get_ReferenceTransf();
        bool moved = false;
        EXPECT_TRUE(api_run([&] { moved = sketch->translate_Vertices(shift, keep_second_vertex); }).ok());
        return moved;
    }
};

// Vertex 0 is bound to the bend's corner it lands on, and lets go of it
// when moved off; vertex 1 does the same unless kept, when it holds the
// binding it had.
TEST_P(TranslateVertices, VertexZeroIsBoundToThePointItLandsOn)
{
    ASSERT_TRUE(made.ok);
    const TranslateCase& c = GetParam();
    ASSERT_FALSE(sketch->is_VertexAttached(0));
    if (c.bound_first) {
        ASSERT_TRUE(translate(0.0, false));
        ASSERT_TRUE(sketch->is_VertexAttached(0));
        ASSERT_TRUE(sketch->is_VertexAttached(1));
    }
    const SPAposition start = in_frame(0);
    EXPECT_TRUE(translate(c.shift, c.keep_second_vertex));
    EXPECT_EQ(sketch->is_VertexAttached(0), c.attached0);
    EXPECT_EQ(sketch->is_VertexAttached(1), c.attached1);
    EXPECT_NEAR(in_frame(0).x() - start.x(), c.shift, 1e-9);
    EXPECT_NEAR(in_frame(0).y() - start.y(), 0.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateVertices,
    ::testing::Values(TranslateCase{"FreeLandingOnItsCorner", false, 0.0, false, true, true},
                      TranslateCase{"FreeMovedOffItsCorner", false, 3.0, false, false, false},
                      TranslateCase{"BoundLandingOnItsCornerAgain", true, 0.0, false, true, true},
                      TranslateCase{"BoundMovedOffItsCorner", true, 3.0, false, false, false},
                      TranslateCase{"BoundMovedOffSecondKept", true, 3.0, true, false, true}),
    [](const ::testing::TestParamInfo<TranslateCase>& info) { return std::string(info.param.name); });

}  // namespace translate_vertices_test

namespace solve_on_bend_line_test {

// Vertex 1 of the flange's sketch (the end of its first side, on the bend
// line) dimensioned 7 further along and 5 up the flange, then put back:
// solving the dimensions moves it the 7 along but keeps it on the bend
// line; vertex 2, above it, goes where its dimensions ask.
using SolveOnFlangeSketch = adjust_to_sketch_test::AdjustToSketch;

TEST_F(SolveOnFlangeSketch, SolvingKeepsTheFirstSideOnTheBendLine)
{
    ASSERT_TRUE(made.ok);
    const SPAtransf to_sketch = sketch->get_FlatObject()->get_ReferenceTransf();
    const SPAtransf to_frame = to_sketch.inverse();
    const SPAposition end = sketch->get_VertexPosition(1) * to_frame;
    const SPAposition top = sketch->get_VertexPosition(2) * to_frame;
    ASSERT_NEAR(end.y(), 0.0, 1e-9);
    ASSERT_TRUE(api_run([&] {
                    const SPAvector along(7.0, 0.0, 0.0), up(0.0, 5.0, 0.0);
                    EXPECT_TRUE(sketch->set_VertexPosition(1, (end + along + up) * to_sketch));
                    EXPECT_TRUE(sketch->set_VertexPosition(2, (top + 2.0 * up) * to_sketch));
                    sketch->update_VertexDimension(1);
                    sketch->update_VertexDimension(2);
                    EXPECT_TRUE(sketch->set_VertexPosition(1, end * to_sketch));
                    EXPECT_TRUE(sketch->set_VertexPosition(2, top * to_sketch));
                    EXPECT_TRUE(sketch->solve_VertexDimensions(0, true));
                }).ok());
    const SPAposition solved_end = sketch->get_VertexPosition(1) * to_frame;
    EXPECT_NEAR(solved_end.x(), end.x() + 7.0, 1e-9);
    EXPECT_NEAR(solved_end.y(), 0.0, 1e-9) << "vertex 1 left the bend line";
    const SPAposition solved_top = sketch->get_VertexPosition(2) * to_frame;
    EXPECT_NEAR(solved_top.x(), top.x(), 1e-9);
    EXPECT_NEAR(solved_top.y(), top.y() + 10.0, 1e-9);
}

}  // namespace solve_on_bend_line_test
