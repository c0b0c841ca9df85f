// Sketch profile edits through the history: each edit made as a handle or
// menu makes it (one undo group) undoes to the outline it started from and
// redoes to the outline it made, saved text for saved text.

#include "model/history/event_recorders.h"
#include "model/history/history_manager.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "model/operations/feature_attribute_finders.h"
#include "model/operations/sketch_topology_edits.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/services/messages.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch/snap_point_kinds.h"
#include "sketch_test_support.h"

#include <functional>
#include <string>

namespace {

// Makes edits on a 40 square sketch and checks that the history gives back exactly what was there.
// state() writes profile, outline and dimensions as text, and expect_undo_and_redo compares that
// text before the edit, after it, after undo and after redo. Tests that look at single values in
// between go through the same steps by hand. Each edit to be undone begins its transaction with
// the delta state event, so that undo_last_group takes back that edit and nothing before it.
class SketchHistory : public sketch_test::SketchPart {
protected:
    void SetUp() override
    {
        SketchPart::SetUp();
        active = std::make_unique<model_test::active_root>(root);
        history = root->get_HistoryManager();
        ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
        ASSERT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(4);
                        const SPAposition corners[] = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
                        for (int i = 0; i < 4; ++i)
                            sketch->move_Vertex(i, corners[i]);
                        sketch->create_VertexDimensions(4);
                    }).ok());
        // state() reads the edges of the flat object's body, so the outline has to stand before
        // the first text is taken.
        ASSERT_TRUE(sketch->rebuild_Wire(true).ok());
    }

    // The profile as the sketch holds it and the outline it stands in:
    // every vertex, radius and edge curve, written to 12 digits.
    std::string state() const
    {
        std::string text;
        char line[200];
        for (int i = 0; i < sketch->get_VertexCount(); ++i) {
            const SPAposition p = sketch->get_VertexPosition(i);
            const SPAposition m = sketch->get_MidPoint(i);
            // Twelve significant digits make 40 and 40.0000000000001 read alike, but a tiny
            // remainder where 0 stood still shows as a difference.
            std::snprintf(line, sizeof line, "%d %.12g %.12g mid %.12g %.12g r %.12g\n", i, p.x(), p.y(), m.x(), m.y(),
                          sketch->get_Radius(i));
            text += line;
        }
        ENTITY_LIST edges;
        get_edges(sketch->get_FlatObject()->get_Body1D(), edges);
        // The edges are written in the order the body lists them, so a changed order counts as a
        // difference too.
        for (ENTITY* e : edges) {
            auto* edge = static_cast<EDGE*>(e);
            const SPAposition a = edge->start()->position();
            const SPAposition b = edge->end()->position();
            const SPAposition m = edge->mid_pos();
            std::snprintf(line, sizeof line, "%s %.12g %.12g %.12g %.12g %.12g %.12g\n",
                          sketch_edge_curve_kind(edge).c_str(), a.x(), a.y(), m.x(), m.y(), b.x(), b.y());
            text += line;
        }
        // The profile and its dimensions are counted separately, so the text also shows a
        // dimension that was not added or removed with its vertex.
        text += "dimensions " + std::to_string(sketch->get_VertexDimensionsCount()) + "\n";
        for (int i = 0; i < sketch->get_VertexDimensionsCount(); ++i) {
            const sketch_vertex_dimensions* d = sketch->get_VertexDimensions(i);
            // These are the stored distances, not freshly measured ones, so a value that undo
            // failed to restore is seen even when the vertex itself is back.
            std::snprintf(line, sizeof line, "%d: vertex %d relative %d from %d at %.12g %.12g\n", i,
                          d->get_VertexIndex(), d->get_Relative() ? 1 : 0, d->get_ReferenceVertex(),
                          d->get_StoredDistanceX(), d->get_StoredDistanceY());
            text += line;
        }
        return text;
    }

    // Runs the change as one undo group and follows it through undo and redo. The change must
    // answer true and must alter the state. A failed assertion here ends only this helper, and the
    // calling test goes on.
    void expect_undo_and_redo(const std::function<bool()>& change)
    {
        const std::string before = state();
        bool done = false;
        ASSERT_TRUE(api_run([&] {
                        record_delta_state_event();
                        // The edit is committed inside the same transaction, so its effects belong
                        // to the same group; a change that answers false is not committed.
                        done = change() && sketch->commit_Edit();
                    }).ok());
        ASSERT_TRUE(done);
        const std::string after = state();
        // If the edit had changed nothing, the comparisons after undo and redo would hold without
        // proving anything.
        ASSERT_NE(after, before);
        ASSERT_TRUE(history->undo_last_group());
        EXPECT_EQ(state(), before);
        ASSERT_TRUE(history->redo_last_group());
        EXPECT_EQ(state(), after);
    }

    services::ScopedMessageRecorder messages;
    std::unique_ptr<model_test::active_root> active;
    history_manager* history = nullptr;
    sketch_feature* sketch = nullptr;
};

TEST_F(SketchHistory, VertexDragUndoesAndRedoes)
{
    expect_undo_and_redo([&] {
        // The old position has to be read before the move. The event records the position the
        // sketch really took, which may differ from the one asked for.
        const SPAposition old = sketch->get_PositionParameter(2);
        SPAposition taken;
        const bool moved = sketch->set_PositionParameter(2, {50.0, 45.0, 0.0}, taken, 0, 0);
        record_change_position_event(sketch, 2, old, taken);
        return moved;
    });
}

TEST_F(SketchHistory, LineToArcAndRadiusUndoAndRedo)
{
    // The middle's drag, finished as a handle finishes it: the side's new
    // edge and the outline before and after recorded as one step.
    expect_undo_and_redo([&] {
        // The drag is opened before the middle moves and finished only after the change has been
        // recorded.
        sketch->begin_OutlineDrag();
        // The complement of a side's index stands for that side's middle: ~2 is -3. Since ~0 is
        // -1, side 0 also gets a negative number that no vertex has.
        const SPAposition old = sketch->get_PositionParameter(~2);
        SPAposition taken;
        const bool moved = sketch->set_PositionParameter(~2, {20.0, 60.0, 0.0}, taken, 0, 0);
        record_change_position_event(sketch, ~2, old, taken);
        return moved && sketch->finish_OutlineDrag("Moving the middle of side 3").taken;
    });
    // The middle went from (20, 40) to (20, 60), 20 above a side whose half length is 20. The
    // radius is (20 * 20 + 20 * 20) / (2 * 20) = 20, a half circle.
    EXPECT_NEAR(sketch->get_Radius(2), 20.0, 1e-9);
    expect_undo_and_redo([&] {
        const double old = sketch->get_Radius(2);
        double taken = 0.0;
        // Here 1000 plus the side's index addresses its radius: parameter 1002 is what
        // get_Radius(2) reads.
        const bool set = sketch->set_DoubleParameter(1000 + 2, 25.0, taken, 1);
        record_change_double_event(sketch, 1000 + 2, old, taken);
        return set;
    });
    EXPECT_NEAR(sketch->get_Radius(2), 25.0, 1e-9);
    // And back to a line.
    expect_undo_and_redo([&] { return sketch->set_Radius(2, 0.0, false) && sketch->apply_to_Body(); });
    EXPECT_EQ(sketch->get_Radius(2), 0.0);
}

// Turning a side into an arc or back takes the snap points off its end
// vertices (the join corners stay); undo puts them back.
TEST_F(SketchHistory, ConvertingASideRemovesTheSnapPointsOfItsEnds)
{
    // The two vertices are fetched once and used through both conversions, undo and redo, so the
    // test also relies on these entities staying the outline's own.
    VERTEX* start = sketch->get_VertexEntity(2);
    VERTEX* end = sketch->get_VertexEntity(3);
    const auto add_snap_points = [&] {
        ASSERT_TRUE(api_run([&] {
                        new snap_point_position(start, nullptr, true, SPAposition(40, 40, 0));
                        new snap_point_position(end, nullptr, true, SPAposition(0, 40, 0));
                    }).ok());
    };
    // Gives the counts at the start and end vertex as text: "1 2" is one snap point at the start
    // and two at the end.
    const auto snap_points = [&] {
        return std::to_string(collect_snap_points(start).count()) + " " +
               std::to_string(collect_snap_points(end).count());
    };
    // Only the end vertex gets a join corner. With one position point on each vertex the counts
    // are 1 and 2, and after a conversion 0 and 1.
    ASSERT_TRUE(api_run([&] { new snap_point_join_corner(end, nullptr, nullptr, 0); }).ok());
    add_snap_points();
    // The first round bends the straight side, the second straightens the arc the first one left.
    // Radius 20 is the smallest that spans a side of 40.
    for (const double radius : {20.0, 0.0}) {
        SCOPED_TRACE(radius == 0.0 ? "back to a line" : "to an arc");
        ASSERT_EQ(snap_points(), "1 2");
        bool converted = false;
        ASSERT_TRUE(api_run([&] {
                        record_delta_state_event();
                        converted = sketch->set_Radius(2, radius, false) && sketch->apply_to_Body();
                    }).ok());
        ASSERT_TRUE(converted);
        EXPECT_EQ(sketch_edge_curve_kind(sketch->get_Edge(2)), radius == 0.0 ? "LINE" : "ARC");
        EXPECT_EQ(snap_points(), "0 1");
        EXPECT_NE(find_snap_point_join_corner(end), nullptr);
        ASSERT_TRUE(history->undo_last_group());
        EXPECT_EQ(snap_points(), "1 2");
        ASSERT_TRUE(history->redo_last_group());
        EXPECT_EQ(snap_points(), "0 1");
        // The redo has left the vertices without position points; new ones give the next round the
        // same "1 2" to start from.
        add_snap_points();
    }
}

TEST_F(SketchHistory, InsertAndRemoveUndoAndRedo)
{
    expect_undo_and_redo([&] { return sketch->insert_Vertex(0, false, {}); });
    EXPECT_EQ(sketch->get_VertexCount(), 5);
    EXPECT_EQ(sketch->get_VertexDimensionsCount(), 5);
    // A vertex put on side 0 becomes vertex 1, so this takes out the one just inserted and leaves
    // four again.
    expect_undo_and_redo([&] { return sketch->remove_Vertex(1); });
    EXPECT_EQ(sketch->get_VertexCount(), 4);
    EXPECT_EQ(sketch->get_VertexDimensionsCount(), 4);
}

// A vertex put in at a position is set there as a drag sets it: snapped
// to the plane's grid (spacing 5), so (45.4, 19.3) becomes (45, 20); undo
// and redo give the profile back and again.
TEST_F(SketchHistory, AVertexInsertedAtAPositionIsSnappedToThePlanesGrid)
{
    // The grid is set up before the first text is taken and outside the edit's group, so undoing
    // the insertion leaves it on.
    ASSERT_TRUE(api_run([&] {
                    plane->set_SnapOn(true);
                    plane->set_SnapSpacingX(5.0);
                    plane->set_SnapSpacingY(5.0);
                }).ok());
    const std::string before = state();
    ASSERT_TRUE(api_run([&] {
                    record_delta_state_event();
                    EXPECT_TRUE(sketch->insert_Vertex(1, true, {45.4, 19.3, 0.0}));
                }).ok());
    ASSERT_EQ(sketch->get_VertexCount(), 5);
    // 45.4 / 5 is 9.08, rounded to 9 steps or 45; 19.3 / 5 is 3.86, rounded to 4 steps or 20.
    EXPECT_NEAR(sketch->get_VertexPosition(2).x(), 45.0, 1e-9);
    EXPECT_NEAR(sketch->get_VertexPosition(2).y(), 20.0, 1e-9);
    const std::string inserted = state();
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(state(), before);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(state(), inserted);
}

// Relative dimensions keep measuring from the same vertices when a vertex
// comes or goes before them, and undo and redo give the saved text back.
TEST_F(SketchHistory, RelativeDimensionsFollowInsertedAndRemovedVertices)
{
    ASSERT_TRUE(api_run([&] {
                    // Vertex 2 from its previous vertex, vertex 3 from vertex 2.
                    sketch->get_VertexDimensions(2)->set_RelativeFlag(true);
                    sketch->get_VertexDimensions(3)->set_RelativeFlag(true);
                    sketch->get_VertexDimensions(3)->set_ReferenceVertex(2);
                    // Brings the stored distances in line with the new references: vertex 2 at
                    // (40, 40) from vertex 1 at (40, 0) gives (0, 40), and vertex 3 at (0, 40)
                    // from vertex 2 gives (-40, 0).
                    sketch->update_VertexDimensions();
                }).ok());
    const std::string before = state();

    // A vertex on side 1 becomes vertex 2.
    ASSERT_TRUE(api_run([&] {
                    record_delta_state_event();
                    EXPECT_TRUE(sketch->insert_Vertex(1, true, {45.0, 20.0, 0.0}));
                }).ok());
    ASSERT_EQ(sketch->get_VertexCount(), 5);
    sketch_vertex_dimensions* corner = sketch->get_VertexDimensions(3);  // (40, 40)
    sketch_vertex_dimensions* last = sketch->get_VertexDimensions(4);    // (0, 40)
    EXPECT_TRUE(corner->get_Relative());
    // Vertex 1 lies before the insertion and keeps its number, so the corner still measures from
    // it although the new vertex now stands between them. The last vertex's reference moves from 2
    // to 3, because the corner it names has moved up.
    EXPECT_EQ(corner->get_ReferenceVertex(), 1);
    EXPECT_NEAR(corner->get_StoredDistanceX(), 0.0, 1e-9);
    EXPECT_NEAR(corner->get_StoredDistanceY(), 40.0, 1e-9);
    EXPECT_EQ(last->get_ReferenceVertex(), 3);
    EXPECT_NEAR(last->get_StoredDistanceX(), -40.0, 1e-9);
    EXPECT_NEAR(last->get_StoredDistanceY(), 0.0, 1e-9);
    const std::string inserted = state();
    ASSERT_TRUE(history->undo_last_group());
    EXPECT_EQ(state(), before);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(state(), inserted);

    // Vertex 1 goes: the corner measured from it becomes absolute, the last
    // vertex keeps measuring from the corner, now vertex 2.
    ASSERT_TRUE(api_run([&] {
                    record_delta_state_event();
                    EXPECT_TRUE(sketch->remove_Vertex(1));
                }).ok());
    ASSERT_EQ(sketch->get_VertexCount(), 4);
    // The dimensions are fetched again by index, since every vertex after the removed one has
    // moved down by one.
    corner = sketch->get_VertexDimensions(2);
    last = sketch->get_VertexDimensions(3);
    EXPECT_FALSE(corner->get_Relative());
    EXPECT_EQ(corner->get_ReferenceVertex(), -1);
    // Without a reference the corner stores its own coordinates, so the distances change from (0,
    // 40) to (40, 40) while the vertex stays where it is.
    EXPECT_NEAR(corner->get_StoredDistanceX(), 40.0, 1e-9);
    EXPECT_NEAR(corner->get_StoredDistanceY(), 40.0, 1e-9);
    EXPECT_TRUE(last->get_Relative());
    EXPECT_EQ(last->get_ReferenceVertex(), 2);
    EXPECT_NEAR(last->get_StoredDistanceX(), -40.0, 1e-9);
    const std::string removed = state();
    ASSERT_TRUE(history->undo_last_group());
    // Only the removal is taken back: the text must be the one with five vertices, not the first
    // one with four.
    EXPECT_EQ(state(), inserted);
    ASSERT_TRUE(history->redo_last_group());
    EXPECT_EQ(state(), removed);
}

TEST_F(SketchHistory, TriangleVertexCannotBeRemoved)
{
    ASSERT_TRUE(api_run([&] {
                    record_delta_state_event();
                    // Going from four vertices to three is still allowed and must bring up no
                    // message; the count of one further down depends on it.
                    EXPECT_TRUE(sketch->remove_Vertex(3));
                }).ok());
    // Starts as true, so that only a real refusal turns it to false.
    bool removed = true;
    ASSERT_TRUE(api_run([&] { removed = sketch->remove_Vertex(0); }).ok());
    EXPECT_FALSE(removed);
    EXPECT_EQ(sketch->get_VertexCount(), 3);
    ASSERT_EQ(messages->message_box_count(), 1u);
    EXPECT_EQ(messages->message_boxes().front().text, "Removing this vertex is not allowed!");
}

}  // namespace
