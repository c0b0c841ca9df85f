// Topology edits of a sketch profile that would pull the ground from under
// something built on it are refused with the edit's own message, and leave
// the profile as it was: a flange bend on a side, a chamfer or fillet on a
// corner, a projected copy of a side on a plane.

#include "features/chamfer_feature.h"
#include "features/feature_create_operations.h"
#include "features/fillet_feature.h"
#include "features/flange_bend_feature.h"
#include "features/register_feature_classes.h"
#include "model/objects/bend_object.h"
#include "model/history/event_recorders.h"
#include "model/operations/model_queries.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "sketch/projected_lines.h"
#include "sketch/sketch_feature.h"
#include "sketch_test_support.h"

#include <array>
#include <string>

namespace {

// Builds one feature on a side or corner of a square sketch, then tries edits that touch it and
// one that does not. Each edit runs in its own transaction, and the test compares its answer, the
// message boxes recorded meanwhile and the profile left behind. A refused edit must leave the four
// straight sides alone, so several refusals can follow one another on the same sketch. Every test
// ends with an edit away from the feature that has to succeed, which shows that the refusal is
// tied to the place and not to the whole sketch. The texts here are compared in full.
const char* const converting = "Converting this edge is not allowed!";
const char* const inserting = "Inserting a vertex here is not allowed!";
const char* const removing = "Removing this vertex is not allowed!";

// A 40 square sketch: vertex 0 at the origin, counterclockwise.
class SketchEditRefusals : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        register_feature_classes();
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
        ASSERT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        // The count comes before the moves, since vertices 0 to 3 must exist to be
                        // moved, and the dimensions follow once the corners are in place.
                        sketch->set_VertexCount(4);
                        const SPAposition corners[] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
                        for (int i = 0; i < 4; ++i)
                            sketch->move_Vertex(i, corners[i]);
                        sketch->create_VertexDimensions(4);
                    }).ok());
        // The features hang on vertices and edges of the flat object, so the outline has to be
        // rebuilt before a test looks for a corner in it.
        ASSERT_TRUE(sketch->rebuild_Wire(true).ok());
    }

    // Finds the outline's vertex at a position in the sketch. If there is none the test fails but
    // goes on with the reference as the search left it.
    VERTEX_REFERENCE corner(double x, double y) const
    {
        VERTEX_REFERENCE reference;
        VERTEX* vertex = nullptr;
        EXPECT_TRUE(find_vertex_reference_at(sketch->get_FlatObject(), SPAposition(x, y, 0.0), reference, vertex));
        return reference;
    }

    // Runs the edit in one undo group; its answer.
    template <class F>
    bool run(F&& change)
    {
        // Starts as true, so an edit that never came to run is not taken for a refusal.
        bool done = true;
        EXPECT_TRUE(api_run([&] {
                        record_delta_state_event();
                        done = change();
                    }).ok());
        return done;
    }

    // The edit is refused with the message and the profile keeps its four
    // straight sides.
    template <class F>
    void expect_refused(F&& change, const std::string& message)
    {
        // Counting from here lets one test check several refusals, each of which must add exactly
        // one box. The assertion on the count also keeps back() from being called on an empty
        // list.
        const std::size_t shown = messages->message_box_count();
        EXPECT_FALSE(run(change));
        ASSERT_EQ(messages->message_box_count(), shown + 1);
        EXPECT_EQ(messages->message_boxes().back().text, message);
        EXPECT_EQ(sketch->get_VertexCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(sketch->get_Radius(i), 0.0) << "segment " << i;
    }

    // A flange bend needs an allowance to have a zone at all.
    objects_test::constant_k_factor k_half{50};
    services::ScopedMessageRecorder messages;
    std::unique_ptr<model_test::active_root> active;
    sketch_feature* sketch = nullptr;
};

TEST_F(SketchEditRefusals, AFlangeBendOnASideKeepsItsSideAndCorners)
{
    flange_bend_feature* bend = nullptr;
    ASSERT_TRUE(api_qvl_create_flange_bend_feature(part, &bend).ok());
    bend->set_Dimensions({flange_placement::two_distances, 0.0, 0.0, 40.0, 0.0, 0.0});
    std::array<VERTEX_REFERENCE, 4> far_corners;
    // Side 2 runs from (40, 40) to (0, 40).
    const outcome made = bend->create_on_edge(sketch->get_FlatObject(), nullptr, 2.0, 90.0, false, corner(40, 40),
                                              corner(0, 40), far_corners);
    ASSERT_TRUE(made.ok()) << made.message();
    expect_refused([&] { return sketch->convert_to_Arc(2, 30.0); }, converting);
    // (20, 40) is the middle of the straight side; an arc would have moved it.
    sketch_test::expect_position_near(sketch->get_MidPoint(2), 20.0, 40.0);
    expect_refused([&] { return sketch->insert_Vertex(2, false, {}); }, inserting);
    // Side i runs from vertex i to the next one, so vertices 2 and 3 are the two ends of the
    // bend's side and neither may go.
    expect_refused([&] { return sketch->remove_Vertex(2); }, removing);
    expect_refused([&] { return sketch->remove_Vertex(3); }, removing);

    // The side opposite stays free.
    const std::size_t shown = messages->message_box_count();
    // Side 0 lies along y = 0, so the new vertex at (20, -5) pulls it outwards, away from the
    // bend. The edit must pass without a message.
    EXPECT_TRUE(run([&] { return sketch->insert_Vertex(0, true, {20.0, -5.0, 0.0}); }));
    EXPECT_EQ(sketch->get_VertexCount(), 5);
    EXPECT_EQ(messages->message_box_count(), shown);
}

TEST_F(SketchEditRefusals, AChamferedCornerKeepsBothItsSides)
{
    chamfer_feature* chamfer = nullptr;
    ASSERT_TRUE(api_qvl_create_chamfer_feature(part, 3.0, 3.0, &chamfer).ok());
    // (40, 0) is vertex 1, where sides 0 and 1 meet. Turning either into an arc would change the
    // corner, so both are refused.
    ASSERT_NE(chamfer->add_Corner(corner(40, 0)), nullptr);
    expect_refused([&] { return sketch->convert_to_Arc(0, 30.0); }, converting);
    expect_refused([&] { return sketch->convert_to_Arc(1, 30.0); }, converting);
    expect_refused([&] { return sketch->remove_Vertex(1); }, removing);
    // Side 2 does not touch the chamfered corner. A radius of 30 fits it, since a side 40 long
    // needs at least 20.
    EXPECT_TRUE(run([&] { return sketch->convert_to_Arc(2, 30.0); }));
    EXPECT_EQ(sketch->get_Radius(2), 30.0);
}

TEST_F(SketchEditRefusals, AFilletedCornerStays)
{
    fillet_feature* fillet = nullptr;
    ASSERT_TRUE(api_qvl_create_fillet_feature(part, 4.0, &fillet).ok());
    ASSERT_NE(fillet->add_Corner(corner(40, 40)), nullptr);
    expect_refused([&] { return sketch->remove_Vertex(2); }, removing);
    // Vertex 0 lies diagonally opposite the filleted vertex 2, and the three vertices left still
    // make a profile.
    EXPECT_TRUE(run([&] { return sketch->remove_Vertex(0); }));
    EXPECT_EQ(sketch->get_VertexCount(), 3);
}

TEST_F(SketchEditRefusals, AProjectedSideKeepsItsShapeAndEnds)
{
    projected_edge* line = nullptr;
    EDGE* side = sketch->get_Edge(1);  // (40, 0) to (40, 40)
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(api_qvl_create_projected_edge(plane, 2, 0, EDGE_REFERENCE(side, 0, 0), &line).ok());
    expect_refused([&] { return sketch->convert_to_Arc(1, 30.0); }, converting);
    expect_refused([&] { return sketch->insert_Vertex(1, false, {}); }, inserting);
    // Vertices 1 and 2 are the ends of the projected side; losing either would take the side away.
    expect_refused([&] { return sketch->remove_Vertex(1); }, removing);
    expect_refused([&] { return sketch->remove_Vertex(2); }, removing);
    // Side 3 closes the profile from vertex 3 back to vertex 0 and shares no end with side 1.
    EXPECT_TRUE(run([&] { return sketch->insert_Vertex(3, false, {}); }));
    EXPECT_EQ(sketch->get_VertexCount(), 5);
}

}  // namespace
