// A clockwise profile is turned counterclockwise when its wire is built,
// and every vertex keeps its dimensions through the new order: its
// measure mode, whether it is measured from another vertex, the point it
// is measured from and its two distances. On the part's base plane vertex
// 0 stays and the others turn round it; on a flange's sketch plane the
// first two vertices exchange so that the side on the bend line stays a
// side, and the vertex that comes second is measured from the origin.
// An arc side stays between its two vertices.

#include "geometry/vector/polygon_tests.h"
#include "model/root/model_file.h"
#include "platform/kernel/bb/api_block.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch_on_bend_test_support.h"

#include <string>
#include <vector>

namespace {

using mode = sketch_vertex_dimensions::MeasureMode;

// How a vertex is to be dimensioned before the wire is built: reference
// -1 on a relative dimension is the vertex before it.
struct dimensioning {
    int measure_mode;
    bool relative;
    int reference;
};

// An arc side as drawn, in the flat's reference frame.
struct arc_side {
    int segment;
    SPAposition centre;
    SPAposition mid;
    double radius;
};

// How a vertex stood and was dimensioned, read by where it stands. Points
// are read in the flat's reference frame, which the profile keeps when
// the flat is placed.
struct vertex_reading {
    SPAposition position;
    int measure_mode = 0;
    bool relative = false;
    SPAposition measured_from;
    double distance_x = 0.0;
    double distance_y = 0.0;
};

SPAposition in_frame(const sketch_feature* sketch, const SPAposition& p)
{
    return p * sketch->get_FlatObject()->get_InverseReferenceTransf();
}

std::vector<vertex_reading> read_vertices(const sketch_feature* sketch)
{
    std::vector<vertex_reading> readings;
    for (int i = 0; i < sketch->get_VertexCount(); ++i) {
        const sketch_vertex_dimensions* d = sketch->get_VertexDimensions(i);
        EXPECT_NE(d, nullptr) << "vertex " << i;
        if (d == nullptr)
            return readings;
        vertex_reading r;
        r.position = in_frame(sketch, sketch->get_VertexPosition(i));
        r.measure_mode = d->get_MeasureMode();
        r.relative = d->get_Relative();
        EXPECT_TRUE(d->get_ReferencePointInFrame(r.measured_from));
        r.distance_x = d->get_StoredDistanceX();
        r.distance_y = d->get_StoredDistanceY();
        readings.push_back(r);
    }
    return readings;
}

void expect_at(const SPAposition& got, const SPAposition& wanted, const std::string& what)
{
    EXPECT_NEAR((got - wanted).len(), 0.0, 1e-9)
        << what << ": (" << got.x() << ", " << got.y() << ") wanted (" << wanted.x() << ", " << wanted.y() << ")";
}

// Twice the signed area of the profile in sketch coordinates: negative for
// a clockwise one.
double twice_signed_area(const sketch_feature* sketch)
{
    double twice = 0.0;
    const int n = sketch->get_VertexCount();
    for (int i = 0; i < n; ++i) {
        const SPAposition a = sketch->get_VertexPosition(i);
        const SPAposition b = sketch->get_VertexPosition((i + 1) % n);
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice;
}

// The vertices read after the reversal against those read before it: the
// new vertex i is the old vertex (mirror - i) mod n. The vertex at
// `made_absolute` is measured from the measure origin now, the others as
// before. Every vertex's dimensions give back its own position.
void expect_reversed(const sketch_feature* sketch, const std::vector<vertex_reading>& before, int mirror,
                     int made_absolute)
{
    SPAposition measure_origin;
    (void)sketch->get_ReferencePosition(measure_origin);
    measure_origin = in_frame(sketch, measure_origin);
    const int n = static_cast<int>(before.size());
    ASSERT_EQ(sketch->get_VertexCount(), n);
    EXPECT_GT(twice_signed_area(sketch), 0.0) << "counterclockwise now";
    const std::vector<vertex_reading> after = read_vertices(sketch);
    ASSERT_EQ(static_cast<int>(after.size()), n);
    for (int i = 0; i < n; ++i) {
        const vertex_reading& was = before[static_cast<std::size_t>(((mirror - i) % n + n) % n)];
        const vertex_reading& now = after[static_cast<std::size_t>(i)];
        const std::string vertex = "vertex " + std::to_string(i);
        expect_at(now.position, was.position, vertex + " stands where it stood");
        const std::optional<SPAposition> dimensioned = sketch->get_DimensionedPosition(i);
        ASSERT_TRUE(dimensioned.has_value()) << vertex;
        expect_at(in_frame(sketch, *dimensioned), now.position, vertex + " as its dimensions give it");
        EXPECT_EQ(now.measure_mode, was.measure_mode) << vertex;
        const sketch_vertex_dimensions* d = sketch->get_VertexDimensions(i);
        if (i == made_absolute) {
            EXPECT_FALSE(now.relative) << vertex;
            EXPECT_EQ(d->get_ReferenceVertex(), -1) << vertex;
            expect_at(now.measured_from, measure_origin, vertex + " measured from the origin");
            continue;
        }
        EXPECT_EQ(now.relative, was.relative) << vertex;
        expect_at(now.measured_from, was.measured_from, vertex + " measured from the same point");
        EXPECT_NEAR(now.distance_x, was.distance_x, 1e-9) << vertex;
        EXPECT_NEAR(now.distance_y, was.distance_y, 1e-9) << vertex;
        if (now.relative) {
            // Named outright: the vertex before it is another one now.
            ASSERT_GE(d->get_ReferenceVertex(), 0) << vertex;
            expect_at(in_frame(sketch, sketch->get_VertexPosition(d->get_ReferenceVertex())), was.measured_from,
                      vertex + "'s reference vertex");
        } else {
            EXPECT_EQ(d->get_ReferenceVertex(), -1) << vertex;
        }
    }
}

// Each arc drawn on old segment s runs on new segment (mirror - 1 - s) mod
// n, the side between the same two vertices, with its centre, mid point and
// radius.
void expect_arcs_followed(const sketch_feature* sketch, const std::vector<arc_side>& arcs, int mirror)
{
    const int n = sketch->get_VertexCount();
    int arc_count = 0;
    for (int i = 0; i < n; ++i)
        arc_count += sketch->get_Radius(i) != 0.0 ? 1 : 0;
    EXPECT_EQ(arc_count, static_cast<int>(arcs.size()));
    for (const arc_side& arc : arcs) {
        const int now = ((mirror - 1 - arc.segment) % n + n) % n;
        const std::string side = "side " + std::to_string(now);
        EXPECT_NEAR(sketch->get_Radius(now), arc.radius, 1e-9) << side;
        expect_at(in_frame(sketch, sketch->get_ArcCenter(now)), arc.centre, side + "'s centre");
        expect_at(in_frame(sketch, sketch->get_MidPoint(now)), arc.mid, side + "'s mid point");
    }
}

// The model saved, reopened and saved again gives the same text (the
// save time aside).
void expect_saved_text_stands(smpart_manager* root)
{
    const std::string text = model_test::save_text(root);
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_EQ(model_test::save_text_undated(reopened), model_test::save_text_undated(root));
}

// The sketch's profile given in its flat's reference frame, with the
// dimensions of each vertex set as listed and measured.
void draw_dimensioned(sketch_feature* sketch, const std::vector<SPAposition>& corners,
                      const std::vector<dimensioning>& dimensions, const std::vector<arc_side>& arcs = {})
{
    ASSERT_EQ(corners.size(), dimensions.size());
    const int n = static_cast<int>(corners.size());
    ASSERT_TRUE(api_run([&] {
                    sketch->reset_Vertices();
                    sketch->set_VertexCount(n);
                    for (int i = 0; i < n; ++i)
                        sketch->move_Vertex(i, corners[static_cast<std::size_t>(i)]);
                    for (const arc_side& arc : arcs)
                        sketch->set_SegmentArc(arc.segment, arc.centre, arc.mid, arc.radius);
                    sketch->create_VertexDimensions(n);
                    for (int i = 0; i < n; ++i) {
                        sketch_vertex_dimensions* d = sketch->get_VertexDimensions(i);
                        const dimensioning& wanted = dimensions[static_cast<std::size_t>(i)];
                        d->set_MeasureMode(wanted.measure_mode);
                        d->set_RelativeFlag(wanted.relative);
                        d->set_ReferenceVertex(wanted.reference);
                    }
                    sketch->update_VertexDimensions();
                }).ok());
}

class SketchProfileReversal : public sketch_test::SketchPart {
protected:
    // A sketch right after a part's first sketch plane, in a part of its
    // own.
    sketch_feature* sketch_on_a_base_plane()
    {
        smpart* own_part = nullptr;
        sketch_plane* base_plane = nullptr;
        sketch_feature* sketch = nullptr;
        EXPECT_TRUE(api_qvl_create_smpart(root, &own_part, 2.0, 2.0, "").ok());
        EXPECT_TRUE(api_qvl_create_sketch_plane(own_part, {}, {}, 0, &base_plane).ok());
        EXPECT_TRUE(api_qvl_create_sketch_feature(own_part, base_plane, &sketch).ok());
        return sketch;
    }
};

using SketchOnBendReversal = sketch_test::SketchOnFlangeBend;

// On the base plane the order becomes 0, n - 1, ..., 1: with an even count
// the middle vertex keeps its index too, and its dimension from the vertex
// before it must now name that vertex, which stands after it. A dimension
// that names a vertex names it where it stands now: the second of five
// corners, measured from the fourth, comes last and names the third; the
// first of six, measured from the last, names the second.
TEST_F(SketchProfileReversal, OnTheBasePlaneEveryVertexKeepsItsPlaceAndItsDimensions)
{
    struct reversal_case {
        const char* name;
        std::vector<SPAposition> corners;
        std::vector<dimensioning> dimensions;
        std::vector<arc_side> arcs;
    };
    const reversal_case cases[] = {
        {"four corners",
         {{0, 0, 0}, {0, 30, 0}, {40, 30, 0}, {40, 0, 0}},
         {{mode::mode_x_angle, true, 3},
          {mode::mode_length_angle, true, -1},
          {mode::mode_y_angle, true, -1},
          {mode::mode_x_y, false, 2}},
         {{1, {20, 30, 0}, {20, 50, 0}, 20.0}}},
        {"five corners",
         {{0, 0, 0}, {0, 30, 0}, {20, 40, 0}, {40, 30, 0}, {40, 0, 0}},
         {{mode::mode_y_angle, false, -1},
          {mode::mode_x_y, true, 3},
          {mode::mode_length_angle, true, -1},
          {mode::mode_x_y, false, -1},
          {mode::mode_x_angle, true, -1}},
         {}},
        {"six corners, the first measured from the last",
         {{0, 0, 0}, {-10, 20, 0}, {0, 40, 0}, {30, 40, 0}, {40, 20, 0}, {30, 0, 0}},
         {{mode::mode_length_angle, true, 5},
          {mode::mode_x_y, true, -1},
          {mode::mode_x_angle, true, -1},
          {mode::mode_x_angle, true, 1},
          {mode::mode_y_angle, true, 0},
          {mode::mode_x_y, false, -1}},
         {}},
    };
    for (const reversal_case& c : cases) {
        SCOPED_TRACE(c.name);
        sketch_feature* sketch = sketch_on_a_base_plane();
        ASSERT_NE(sketch, nullptr);
        draw_dimensioned(sketch, c.corners, c.dimensions, c.arcs);
        ASSERT_LT(twice_signed_area(sketch), 0.0) << "drawn clockwise";
        ASSERT_TRUE(sketch->is_on_part_base_plane());
        const std::vector<vertex_reading> before = read_vertices(sketch);

        const outcome built = sketch->rebuild_Wire(true);
        ASSERT_TRUE(built.ok()) << built.message();
        expect_reversed(sketch, before, 0, -1);
        expect_arcs_followed(sketch, c.arcs, 0);
        expect_saved_text_stands(root);
    }
}

// On a flange the order becomes 1, 0, n - 1, ..., 2. Of five vertices the
// fourth keeps its index and its dimension from the vertex before it now
// names the one after it; the third, measured from the fifth, names that
// vertex where it stands now, not the one after itself. The half circle
// closing the profile becomes its second side.
TEST_F(SketchOnBendReversal, AClockwiseProfileOnAFlangeKeepsItsFirstSideAndEveryVertexItsDimensions)
{
    draw_dimensioned(on_bend, {{30, 0, 0}, {0, 0, 0}, {0, 20, 0}, {15, 28, 0}, {30, 20, 0}},
                     {{mode::mode_x_angle, true, 4},
                      {mode::mode_length_angle, true, -1},
                      {mode::mode_x_y, true, 4},
                      {mode::mode_y_angle, true, -1},
                      {mode::mode_x_angle, false, 3}},
                     {{4, {30, 10, 0}, {40, 10, 0}, 10.0}});
    ASSERT_LT(twice_signed_area(on_bend), 0.0) << "drawn clockwise";
    ASSERT_FALSE(on_bend->is_on_part_base_plane());
    const std::vector<vertex_reading> before = read_vertices(on_bend);

    const outcome built = on_bend->rebuild_Wire(true);
    ASSERT_TRUE(built.ok()) << built.message();
    expect_reversed(on_bend, before, 1, 1);
    expect_arcs_followed(on_bend, {{4, {30, 10, 0}, {40, 10, 0}, 10.0}}, 1);
    // The side on the bend line is still the first.
    EXPECT_NEAR(in_frame(on_bend, on_bend->get_VertexPosition(0)).y(), 0.0, 1e-9);
    EXPECT_NEAR(in_frame(on_bend, on_bend->get_VertexPosition(1)).y(), 0.0, 1e-9);
    expect_saved_text_stands(root);
}

}  // namespace
