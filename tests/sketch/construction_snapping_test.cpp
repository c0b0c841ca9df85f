// Construction lines that follow the plate they are anchored to, and the
// intersection snap points the plane offers between them.

#include "platform/kernel/bb/api_block.h"
#include "platform/services/messages.h"
#include "sketch/derived_lines.h"
#include "sketch/snap_point_kinds.h"
#include "sketch/snap_types.h"
#include "fake_tool_manager.h"
#include "sketch_test_support.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace {

using sketch_test::expect_position_near;
using sketch_test::outline_edge_at;
using sketch_test::outline_vertex_at;

// An infinite angular line through the mid point of an outline edge.
angular_line* line_through_edge_middle(sketch_plane* plane, EDGE* edge, double angle)
{
    // The new line and its snap point are not deleted here. The snap point takes the line as its
    // first argument and no pointer to it is kept, so the line has to exist before its anchor, and
    // the anchor before the regeneration that reads it.
    angular_line* line = nullptr;
    EXPECT_TRUE(api_run([&] {
                    // The 10.0 is the length argument. It does not bound the line, because the
                    // flag before it makes the line infinite.
                    line = new angular_line(plane, true, angle, 10.0);
                    new snap_point_edge(line, plane, true, EDGE_REFERENCE(edge, 0, 0), snap_mid_point);
                    line->regenerate_placement();
                    line->regenerate_end();
                }).ok());
    return line;
}

// The intersection snap points of the plane, sorted by y.
std::vector<SPAposition> intersections_of(sketch_plane* plane)
{
    // The set is rebuilt on each call, so a caller sees the current geometry. The null second
    // argument means that no stop feature holds lines back.
    plane->update_SnapPoints(snap_every_kind, nullptr);
    std::vector<SPAposition> found;
    for (snap_point* s : plane->get_SnapPoints()) {
        SPAposition p;
        // A point that cannot give a local position is skipped, since p would then hold nothing
        // usable. The kind is tested first, so other kinds are not asked for a position.
        if (s->get_SnapType() == snap_intersection && s->get_LocalPosition(p))
            found.push_back(p);
    }
    // The order is descending, highest y first: crossings at y 15 and 30 come back as 30, 15.
    // Points with equal y have no defined order among themselves, so tests that index the result
    // need distinct heights.
    std::sort(found.begin(), found.end(), [](const SPAposition& a, const SPAposition& b) { return a.y() > b.y(); });
    return found;
}

// Adds nothing to the shared fixture, which supplies the plane, add_plate and regenerate. It gives
// these tests a suite name of their own.
class ConstructionOnPlate : public sketch_test::SketchPart {};

// Three lines make three pairs, but the horizontal and its offset do not meet, which leaves two
// crossings with the vertical. After the right side of the plate moves out by 20, both crossings
// must move by half of that, and the offset line must follow through its source.
TEST_F(ConstructionOnPlate, IntersectionsFollowTheOutlineThroughARegeneration)
{
    flat_object* flat = add_plate(100.0, 60.0);
    angular_line* across = line_through_edge_middle(plane, outline_edge_at(flat, 100.0, 30.0), 0.0);
    line_through_edge_middle(plane, outline_edge_at(flat, 50.0, 60.0), std::numbers::pi / 2.0);
    offset_line* below = nullptr;
    // A positive distance lies to the right of the source's direction. The source runs along +X at
    // y 30, so 15 to the right puts the offset line at y 15, with its start below the source's
    // start at x 100.
    ASSERT_TRUE(api_qvl_create_offset_line(across, 15.0, &below).ok());
    expect_position_near(below->get_StartPosition(), 100.0, 15.0);

    std::vector<SPAposition> crossings = intersections_of(plane);
    ASSERT_EQ(crossings.size(), 2u);  // the horizontal and its offset are parallel
    expect_position_near(crossings[0], 50.0, 30.0);
    expect_position_near(crossings[1], 50.0, 15.0);

    // The corners are looked up by their present coordinates, one at a time. The first move leaves
    // the upper corner at (100, 60), so the second lookup still finds it. With just one of them
    // moved, the right edge would slant and its middle would be at (110, 30).
    ASSERT_TRUE(flat->move_OutlineVertex(outline_vertex_at(flat, 100.0, 0.0), {120.0, 0.0, 0.0}, true));
    ASSERT_TRUE(flat->move_OutlineVertex(outline_vertex_at(flat, 100.0, 60.0), {120.0, 60.0, 0.0}, true));
    regenerate();

    // The vector holds copies of positions, so it has to be filled again after the regeneration.
    crossings = intersections_of(plane);
    ASSERT_EQ(crossings.size(), 2u);
    // The top edge now runs from x 0 to 120, so its middle, and the vertical line through it, is
    // at x 60. The heights stay at 30 and 15 because the right edge still spans y 0 to 60.
    expect_position_near(crossings[0], 60.0, 30.0);
    expect_position_near(crossings[1], 60.0, 15.0);
    expect_position_near(below->get_StartPosition(), 120.0, 15.0);
}

TEST_F(ConstructionOnPlate, TheFlatOffersItsVerticesAndEdgeMiddlesOnThePlane)
{
    add_plate(100.0, 60.0);
    // The mask limits what goes into the set. The later snap queries pass snap_every_kind, yet
    // among the plate's points they can find just the vertices and middles collected here.
    plane->update_SnapPoints(snap_vertex | snap_mid_point, nullptr);
    int vertices = 0;
    int middles = 0;
    for (snap_point* s : plane->get_SnapPoints()) {
        vertices += s->get_SnapType() == snap_vertex ? 1 : 0;
        middles += s->get_SnapType() == snap_mid_point ? 1 : 0;
    }
    EXPECT_EQ(vertices, 4);
    EXPECT_EQ(middles, 4);
    EXPECT_TRUE(plane->get_SnapPointsActive());

    snap_point* found = nullptr;
    SPAposition snapped;
    int kind = 0;
    // The point is about 0.94 from the edge middle (100, 30), since 0.8 squared plus 0.5 squared
    // is 0.89. The nearest corner is about 29.5 away.
    ASSERT_TRUE(plane->snap_Position({99.2, 30.5, 0.0}, 1, nullptr, snapped, kind, found, snap_every_kind));
    EXPECT_EQ(kind, snap_mid_point);
    expect_position_near(snapped, 100.0, 30.0);
    // Ctrl held: the grid only.
    ASSERT_TRUE(plane->snap_Position({99.2, 30.5, 0.0}, 1, nullptr, snapped, kind, found, snap_every_kind, true));
    EXPECT_EQ(kind, snap_grid);
    // The coordinates go to whole numbers: 99.2 becomes 99, and 30.5, halfway between two grid
    // points, goes up to 31. The middle that won a moment ago is passed over.
    expect_position_near(snapped, 99.0, 31.0);

    // Clearing must also drop the active flag, which other code reads to tell whether the plane is
    // offering points.
    plane->clear_SnapPoints();
    EXPECT_TRUE(plane->get_SnapPoints().empty());
    EXPECT_FALSE(plane->get_SnapPointsActive());
}

TEST_F(ConstructionOnPlate, AStopFeatureKeepsTheLinesThatReferToItOutOfTheSnappingSet)
{
    flat_object* flat = add_plate(100.0, 60.0);
    angular_line* across = line_through_edge_middle(plane, outline_edge_at(flat, 100.0, 30.0), 0.0);
    line_through_edge_middle(plane, outline_edge_at(flat, 50.0, 60.0), std::numbers::pi / 2.0);
    // The control case: without a stop feature the two lines cross once, at (50, 30). It shows
    // that the absence of intersections below comes from the stop feature and not from the setup.
    EXPECT_EQ(intersections_of(plane).size(), 1u);

    // Both lines are anchored to edges of this flat, so naming its feature as the stop leaves no
    // pair of lines to intersect.
    plane->update_SnapPoints(snap_every_kind, flat->get_OwningFeature());
    for (snap_point* s : plane->get_SnapPoints())
        EXPECT_NE(s->get_SnapType(), snap_intersection);
    (void)across;
}

// Three lines are derived from one source along +X: two offsets with opposite signs and a
// perpendicular through its middle. Together they fix the sign convention of the offset and the
// direction in which the perpendicular runs.
TEST_F(ConstructionOnPlate, DerivedLinesFollowTheirSourceGeometry)
{
    construction_line* source = nullptr;
    offset_line* left = nullptr;
    offset_line* right = nullptr;
    perpendicular_line* across = nullptr;
    ASSERT_TRUE(api_run([&] {
                    source = new construction_line(plane, false);
                    source->set_StartPosition({0.0, 0.0, 0.0});
                    source->set_EndPosition({40.0, 0.0, 0.0});
                    across = new perpendicular_line(plane, source, snap_mid_point);
                }).ok());
    ASSERT_TRUE(api_qvl_create_offset_line(source, -5.0, &left).ok());
    ASSERT_TRUE(api_qvl_create_offset_line(source, 5.0, &right).ok());
    expect_position_near(left->get_StartPosition(), 0.0, 5.0);  // left of +X, seen from the normal
    expect_position_near(right->get_StartPosition(), 0.0, -5.0);
    // The perpendicular passes through the source's middle (20, 0) and reaches 20 to either side.
    // It starts on the left of the source and ends on the right.
    expect_position_near(across->get_StartPosition(), 20.0, 20.0);
    expect_position_near(across->get_EndPosition(), 20.0, -20.0);
    std::string text;
    left->get_DisplayText(nullptr, text, 0);
    // The distance is -5, but the text shows its magnitude; the side is not part of the text.
    EXPECT_EQ(text, "Offset Line (5)");
}

TEST_F(ConstructionOnPlate, NearestPointsPreferMiddlesAndProjectBeyondTheSegment)
{
    construction_line* line = nullptr;
    ASSERT_TRUE(api_run([&] {
                    line = new construction_line(plane, false);
                    line->set_StartPosition({0.0, 0.0, 0.0});
                    line->set_EndPosition({10.0, 0.0, 0.0});
                }).ok());
    struct Case {
        SPAposition p;
        double tolerance;
        int kind;
        SPAposition point;
        double distance;
    };
    // The segment runs from (0, 0) to (10, 0), with its middle at (5, 0). In the first case the
    // start is 2.6 away and the middle 2.4. In the last the end is over 20 away, so the foot of
    // the perpendicular on the extended line is taken, although its distance of 4 exceeds the
    // tolerance of 3.
    const Case cases[] = {
        {{2.6, 0.0, 0.0}, 3.0, snap_mid_point, {5.0, 0.0, 0.0}, 2.4},  // within tolerance of both: nearer the middle
        {{1.0, 0.0, 0.0}, 3.0, snap_start, {0.0, 0.0, 0.0}, 1.0},
        {{9.0, 1.0, 0.0}, 3.0, snap_end, {10.0, 0.0, 0.0}, std::sqrt(2.0)},
        {{30.0, 4.0, 0.0}, 3.0, snap_projection, {30.0, 0.0, 0.0}, 4.0},  // beyond the end, its true distance
    };
    for (const Case& c : cases) {
        const auto near = line->find_NearestPoint(c.p, c.tolerance);
        EXPECT_TRUE(near.found);
        EXPECT_EQ(near.kind, c.kind);
        expect_position_near(near.point, c.point.x(), c.point.y());
        EXPECT_NEAR(near.distance, c.distance, 1e-12);
    }
}

// Start and end coincide, so the line has no direction to intersect with. It must still display
// and answer snap queries at its one position.
TEST_F(ConstructionOnPlate, ALineWithoutLengthHasNoIntersectionAndDrawsAsAPoint)
{
    construction_line* point_line = nullptr;
    construction_line* other = nullptr;
    ASSERT_TRUE(api_run([&] {
                    point_line = new construction_line(plane, false);
                    point_line->set_StartPosition({3.0, 4.0, 0.0});
                    point_line->set_EndPosition({3.0, 4.0, 0.0});
                    other = new construction_line(plane, false);
                    other->set_StartPosition({0.0, -5.0, 0.0});
                    other->set_EndPosition({0.0, 5.0, 0.0});
                }).ok());
    SPAposition crossing;
    // The intersection is asked from both sides, because the line without length can be either the
    // object or the argument and must be refused in both roles.
    EXPECT_FALSE(point_line->get_Intersection(other, crossing));
    EXPECT_FALSE(other->get_Intersection(point_line, crossing));
    point_line->update_display();
    // The visible ends are in model coordinates, so the expected point goes through the plane's
    // transform before the comparison.
    const SPAposition drawn = SPAposition(3.0, 4.0, 0.0) * plane->get_SketchToModelTransform();
    expect_position_near(point_line->get_VisibleStart(), drawn.x(), drawn.y(), drawn.z());
    expect_position_near(point_line->get_VisibleEnd(), drawn.x(), drawn.y(), drawn.z());
    // The start, middle and end fall together at (3, 4), and the middle must come out there
    // without a direction to measure along.
    for (int kind : {snap_start, snap_mid_point, snap_end}) {
        SPAposition p;
        ASSERT_TRUE(point_line->get_SnapPosition(kind, p));
        expect_position_near(p, 3.0, 4.0);
    }
}

TEST_F(ConstructionOnPlate, InfiniteLinesAreClippedToThePlanesExtent)
{
    // The extent box of a new plane: [-10, 100] scaled by 1.2 about 45.
    construction_line* flat_line = nullptr;
    // The box's half width of 55 grows to 66, which gives limits of 45 - 66 = -21 and 45 + 66 =
    // 111.
    construction_line* diagonal = nullptr;
    ASSERT_TRUE(api_run([&] {
                    // For an infinite line the two positions fix where it lies and which way it
                    // runs. They are one unit apart here, while the visible ends reach the box.
                    flat_line = new construction_line(plane, true);
                    flat_line->set_StartPosition({0.0, 20.0, 0.0});
                    flat_line->set_EndPosition({1.0, 20.0, 0.0});
                    diagonal = new construction_line(plane, true);
                    diagonal->set_StartPosition({0.0, 0.0, 0.0});
                    diagonal->set_EndPosition({1.0, 1.0, 0.0});
                }).ok());
    // Visible ends are model positions: back into the plane frame.
    const SPAtransf to_frame = plane->get_InversePlacementTransform();
    // The visible ends are brought up to date by update_display, so it has to run before they are
    // read.
    flat_line->update_display();
    expect_position_near(flat_line->get_VisibleStart() * to_frame, -21.0, 20.0);
    expect_position_near(flat_line->get_VisibleEnd() * to_frame, 111.0, 20.0);
    diagonal->update_display();
    // The line y = x meets the box exactly at two corners, where the limits in x and y are reached
    // together.
    expect_position_near(diagonal->get_VisibleStart() * to_frame, -21.0, -21.0);
    expect_position_near(diagonal->get_VisibleEnd() * to_frame, 111.0, 111.0);
}

}  // namespace

namespace {

// The snapping set is filled once, before the plate changes, and is not updated again by the test.
// The answers after the regeneration must therefore come from the new geometry without a further
// call to update_SnapPoints.
TEST_F(ConstructionOnPlate, ARegenerationMakesTheSnappingSetAnswerTheNewPositions)
{
    flat_object* flat = add_plate(100.0, 60.0);
    plane->update_SnapPoints(snap_every_kind, nullptr);
    snap_point* found = nullptr;
    ASSERT_TRUE(plane->find_nearest_SnapPoint({100.4, 30.0, 0.0}, found, snap_mid_point));

    ASSERT_TRUE(flat->move_OutlineVertex(outline_vertex_at(flat, 100.0, 0.0), {120.0, 0.0, 0.0}, true));
    ASSERT_TRUE(flat->move_OutlineVertex(outline_vertex_at(flat, 100.0, 60.0), {120.0, 60.0, 0.0}, true));
    regenerate();
    SPAposition q;
    int kind = 0;
    // The position is about 0.45 from the moved middle (120, 30), so it snaps there.
    ASSERT_TRUE(plane->snap_Position({119.6, 30.2, 0.0}, 1, nullptr, q, kind, found, snap_mid_point));
    EXPECT_EQ(kind, snap_mid_point);
    expect_position_near(q, 120.0, 30.0);
    // The same query succeeded before the move. The middle it found is now 19.6 away, so a hit
    // here would mean that an old position had stayed in the set.
    EXPECT_FALSE(plane->find_nearest_SnapPoint({100.4, 30.0, 0.0}, found, snap_mid_point));
}

}  // namespace

namespace {

TEST_F(ConstructionOnPlate, TheStatusBarNamesWhatThePositionSnappedTo)
{
    services::ScopedMessageRecorder messages;
    add_plate(100.0, 60.0);
    plane->update_SnapPoints(snap_vertex | snap_mid_point, nullptr);
    snap_point* found = nullptr;
    SPAposition snapped;
    int kind = 0;
    struct Case {
        SPAposition at;
        bool snap_on, ctrl;
        int kind;
        const char* status;
    };
    // The first position is about 0.94 from a middle and the second 0.5 from the corner (0, 60).
    // Ctrl selects the grid while snapping is on; with snapping off and Ctrl held nothing is
    // snapped to, and the kind is 0.
    const Case cases[] = {
        {{99.2, 30.5, 0.0}, true, false, snap_mid_point, "Mid Point"},
        {{0.4, 59.7, 0.0}, true, false, snap_vertex, "Vertex"},
        {{99.2, 30.5, 0.0}, true, true, snap_grid, "Grid"},
        {{99.2, 30.5, 0.0}, false, true, 0, ""},
    };
    for (const Case& c : cases) {
        // The setting stays on the plane between calls, so every case sets it for itself.
        plane->set_SnapOn(c.snap_on);
        // A known text goes in first, so the empty status of the last case proves that the call
        // cleared it and did not just leave it alone.
        messages->set_status_text("before");
        // The call succeeds even when nothing is snapped to; the kind, not the result, tells the
        // cases apart.
        ASSERT_TRUE(plane->snap_Position(c.at, 1, nullptr, snapped, kind, found, snap_every_kind, c.ctrl));
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(messages->status_text(), c.status) << c.kind;
    }
}

}  // namespace

namespace {

// The tip at the cursor names the point snapped to; the grid and nothing at
// all leave no tip naming a point, and dropping the snap points takes it away.
TEST_F(ConstructionOnPlate, TheCursorNamesThePointSnappedToAndNeverTheGrid)
{
    services::ScopedMessageRecorder messages;
    sketch_test::FakeToolManager tools;
    add_plate(100.0, 60.0);
    plane->update_SnapPoints(snap_vertex | snap_mid_point, nullptr);
    snap_point* found = nullptr;
    SPAposition snapped;
    int kind = 0;
    struct Case {
        SPAposition at;
        bool snap_on, ctrl;
        bool shown;
        const char* tip;
    };
    // The grid case and the last case both leave the tip hidden, but differ in the text: snapping
    // to the grid empties it, while finding nothing does not touch it.
    const Case cases[] = {
        {{99.2, 30.5, 0.0}, true, false, true, "Mid Point"},
        {{0.4, 59.7, 0.0}, true, false, true, "Vertex"},
        {{99.2, 30.5, 0.0}, true, true, false, ""},
        // Nothing found: the tip is left as it was.
        {{99.2, 30.5, 0.0}, false, true, false, "left alone"},
    };
    for (const Case& c : cases) {
        plane->set_SnapOn(c.snap_on);
        // Both values are reset for every case. Otherwise the tip of the vertex case would still
        // be shown when the grid case runs.
        tools.cursor_shown = false;
        tools.cursor_text = "left alone";
        ASSERT_TRUE(plane->snap_Position(c.at, 1, nullptr, snapped, kind, found, snap_every_kind, c.ctrl));
        EXPECT_EQ(tools.cursor_shown, c.shown) << c.tip;
        EXPECT_EQ(tools.cursor_text, c.tip);
    }
    // The tip is switched on by hand, because the last case left it hidden and the check after
    // clearing would otherwise pass without any effect.
    tools.cursor_shown = true;
    plane->clear_SnapPoints();
    EXPECT_FALSE(tools.cursor_shown);
    EXPECT_EQ(tools.cursor_text, "");
}

}  // namespace
