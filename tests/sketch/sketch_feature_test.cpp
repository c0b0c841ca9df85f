// Sketch features: profiles built into plates, their records through save
// and reopen (damaged counts refused), and the profile edits measured by
// the plate they make.

#include "display/sketch_owner_sources.h"
#include "model/root/model_file.h"
#include "model_test_support.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "sketch/sketch_feature.h"
#include "sketch/sketch_vertex_dimensions.h"
#include "sketch_test_support.h"

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr double thickness = 2.0;  // the fixture part's

class SketchFeatures : public sketch_test::SketchPart {
protected:
    // A sketch whose profile is given in the flat's reference frame, as the
    // unfold build gives it: straight sides unless an arc is listed.
    struct arc {
        int segment;
        SPAposition centre;
        SPAposition mid;
        double radius;
    };
    sketch_feature* make_sketch(const std::vector<SPAposition>& corners, const std::vector<arc>& arcs = {})
    {
        sketch_feature* sketch = nullptr;
        const outcome made = api_qvl_create_sketch_feature(part, plane, &sketch);
        EXPECT_TRUE(made.ok()) << made.message();
        if (sketch == nullptr)
            return nullptr;
        EXPECT_TRUE(api_run([&] {
                        sketch->reset_Vertices();
                        sketch->set_VertexCount(static_cast<int>(corners.size()));
                        for (std::size_t i = 0; i < corners.size(); ++i)
                            sketch->move_Vertex(static_cast<int>(i), corners[i]);
                        for (const arc& a : arcs)
                            sketch->set_SegmentArc(a.segment, a.centre, a.mid, a.radius);
                        sketch->create_VertexDimensions(static_cast<int>(corners.size()));
                    }).ok());
        const outcome built = sketch->rebuild_Wire(true);
        EXPECT_TRUE(built.ok()) << built.message();
        return sketch;
    }

    static double area_of(const sketch_feature* sketch)
    {
        BODY* solid = sketch->get_FlatObject()->get_Body3D();
        EXPECT_NE(solid, nullptr);
        return solid == nullptr ? 0.0 : objects_test::volume_of(solid) / thickness;
    }

    static std::vector<SPAposition> square(double side)
    {
        return {{0.0, 0.0, 0.0}, {side, 0.0, 0.0}, {side, side, 0.0}, {0.0, side, 0.0}};
    }

    // Commits an edit made inside one transaction.
    template <class F>
    bool edit(sketch_feature* sketch, F&& change)
    {
        bool done = false;
        const outcome ran = api_run([&] { done = change() && sketch->commit_Edit(); });
        return ran.ok() && done;
    }
};

sketch_feature* first_sketch(smpart_manager* root)
{
    for (feature* f = root->get_FirstSMPart()->get_FirstFeature(); f != nullptr; f = f->get_NextFeature())
        if (is_sketch_feature(f))
            return static_cast<sketch_feature*>(f);
    return nullptr;
}

// The sketch_feature record's line with its vertex count replaced.
std::string with_sketch_count(const std::string& text, const std::string& count)
{
    std::vector<std::string> lines = model_test::lines_of(text);
    for (std::string& line : lines)
        if (line.find("sketch_feature-feature") != std::string::npos)
            line = std::regex_replace(line, std::regex(R"( 0 0 \$-1 #)"), " " + count + " 0 $-1 #");
    return model_test::join_lines(lines);
}

TEST_F(SketchFeatures, RoundedPlateKeepsItsAreaThroughSaveAndReopen)
{
    const double s = 10.0 / std::sqrt(2.0);
    sketch_feature* sketch =
        make_sketch({{0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}, {100.0, 40.0, 0.0}, {90.0, 50.0, 0.0}, {0.0, 50.0, 0.0}},
                    {{2, {90.0, 40.0, 0.0}, {90.0 + s, 40.0 + s, 0.0}, 10.0}});
    ASSERT_NE(sketch, nullptr);
    const double expected = 4900.0 + 25.0 * M_PI;
    EXPECT_NEAR(area_of(sketch), expected, 1e-6);
    EXPECT_EQ(sketch->get_VertexCount(), 5);
    EXPECT_NEAR(sketch->get_Radius(2), 10.0, 1e-9);
    sketch_test::expect_position_near(sketch->get_ArcCenter(2), 90.0, 40.0);
    // Four straight segments of one point and one arc of 24.
    EXPECT_EQ(sketch->get_DisplayPoints().size(), 28u);

    const std::string text = model_test::save_text(root);
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    EXPECT_EQ(model_test::save_text_undated(reopened), model_test::without_save_date(text));
    sketch_feature* back = first_sketch(reopened);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_VertexCount(), 5);
    EXPECT_TRUE(back->owns_VertexDimensions());
    EXPECT_FALSE(regenerate_part(reopened->get_FirstSMPart()).status.is_error());
    EXPECT_NEAR(area_of(back), expected, 1e-6);
    EXPECT_NEAR(back->get_Radius(2), 10.0, 1e-9);
    sketch_test::expect_position_near(back->get_VertexPosition(3), 90.0, 50.0);
}

TEST_F(SketchFeatures, ClockwiseProfileComesOutCounterclockwise)
{
    sketch_feature* sketch = make_sketch({{0.0, 0.0, 0.0}, {0.0, 30.0, 0.0}, {20.0, 30.0, 0.0}, {20.0, 0.0, 0.0}});
    ASSERT_NE(sketch, nullptr);
    EXPECT_NEAR(area_of(sketch), 600.0, 1e-6);
    std::vector<SPAposition> profile;
    for (int i = 0; i < sketch->get_VertexCount(); ++i)
        profile.push_back(sketch->get_VertexPosition(i));
    double twice_area = 0.0;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        const SPAposition& a = profile[i];
        const SPAposition& b = profile[(i + 1) % profile.size()];
        twice_area += a.x() * b.y() - b.x() * a.y();
    }
    EXPECT_NEAR(twice_area, 1200.0, 1e-9);
}

// A disc of radius 50 about the origin with a notch 10 wide cut in from its
// right to x = 30: corners (e, -5), (30, -5), (30, 5), (e, 5) with
// e = sqrt(2475), closed by the arc the long way round through (-50, 0).
// Walked round the plate (as the unfold build walks a face's loop, from a
// straight side) its corners alone turn the other way: the long arc turns
// the outline. Given counterclockwise round the plate it keeps its order;
// given clockwise it is turned, so that it runs counterclockwise round the
// plate. Either way the plate is the notched disc, and its corners may be
// moved as long as they keep turning the way they turn.
TEST_F(SketchFeatures, ALongArcDecidesWhichWayAProfileRuns)
{
    const double e = std::sqrt(2475.0);
    const std::vector<SPAposition> round_the_plate{{e, -5.0, 0.0}, {30.0, -5.0, 0.0}, {30.0, 5.0, 0.0}, {e, 5.0, 0.0}};
    const double area = M_PI * 2500.0 - 10.0 * (e - 30.0) - (2500.0 * std::asin(0.1) - 5.0 * e);
    struct Case {
        const char* name;
        std::vector<SPAposition> corners;
        arc long_arc;
    };
    const Case cases[] = {
        {"counterclockwise round the plate", round_the_plate, {3, {0.0, 0.0, 0.0}, {-50.0, 0.0, 0.0}, 50.0}},
        {"clockwise round the plate",
         {round_the_plate[3], round_the_plate[2], round_the_plate[1], round_the_plate[0]},
         {3, {0.0, 0.0, 0.0}, {-50.0, 0.0, 0.0}, 50.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sketch_feature* sketch = make_sketch(c.corners, {c.long_arc});
        ASSERT_NE(sketch, nullptr);
        EXPECT_NEAR(area_of(sketch), area, 1e-6);
        // Counterclockwise round the plate: the plate lies left of every
        // straight side, so just left of a side's middle is inside the disc
        // and outside the notch.
        ASSERT_EQ(sketch->get_VertexCount(), 4);
        int straight = 0;
        for (int k = 0; k < 4; ++k) {
            if (sketch->get_Radius(k) != 0.0)
                continue;
            ++straight;
            const SPAposition a = sketch->get_VertexPosition(k), b = sketch->get_VertexPosition((k + 1) % 4);
            const SPAvector along = b - a;
            const SPAposition left = a + 0.5 * along + (0.01 / along.len()) * SPAvector(-along.y(), along.x(), 0.0);
            const bool in_notch = left.x() > 30.0 && std::fabs(left.y()) < 5.0;
            EXPECT_TRUE(!in_notch && SPAvector(left.x(), left.y(), 0.0).len() < 50.0) << "side " << k;
        }
        EXPECT_EQ(straight, 3);
        regenerate();
        EXPECT_NEAR(area_of(sketch), area, 1e-6);
    }

    // Its corners running clockwise, the plate can still be edited: the
    // long arc dragged by its centre 1 to the left takes its ends along,
    // and the notch is 1 shorter.
    sketch_feature* sketch = make_sketch(round_the_plate, {cases[0].long_arc});
    ASSERT_NE(sketch, nullptr);
    // The centre handle's drag: the arc's ends are measured where they land.
    EXPECT_TRUE(edit(sketch, [&] {
        SPAposition taken;
        return sketch->set_PositionParameter(sketch_feature::centre_handle_base + 3, {-1.0, 0.0, 0.0}, taken, 0, 0);
    }));
    sketch_test::expect_position_near(sketch->get_VertexPosition(0), e - 1.0, -5.0);
    sketch_test::expect_position_near(sketch->get_VertexPosition(3), e - 1.0, 5.0);
    EXPECT_NEAR(sketch->get_Radius(3), 50.0, 1e-9);
    EXPECT_NEAR(area_of(sketch), area + 10.0, 1e-6);
}

TEST_F(SketchFeatures, ManyVerticesSaveAndReopenWhole)
{
    std::vector<SPAposition> polygon;
    const int n = 150;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        polygon.emplace_back(100.0 * std::cos(a), 100.0 * std::sin(a), 0.0);
    }
    sketch_feature* sketch = make_sketch(polygon);
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(sketch->get_VertexCount(), n);
    const double expected = 0.5 * n * 100.0 * 100.0 * std::sin(2.0 * M_PI / n);
    EXPECT_NEAR(area_of(sketch), expected, 1e-6);

    const std::string text = model_test::save_text(root);
    smpart_manager* reopened = nullptr;
    ASSERT_TRUE(api_open_model_text(text, reopened).ok());
    sketch_feature* back = first_sketch(reopened);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_VertexCount(), n);
    EXPECT_EQ(back->get_VertexDimensionsCount(), n);
    for (int i = 0; i < n; ++i)
        ASSERT_NE(back->get_VertexDimensions(i), nullptr) << i;
    EXPECT_FALSE(regenerate_part(reopened->get_FirstSMPart()).status.is_error());
    EXPECT_NEAR(area_of(back), expected, 1e-6);
    for (int i = 0; i < n; i += 37)
        sketch_test::expect_position_near(back->get_VertexPosition(i), polygon[static_cast<std::size_t>(i)].x(),
                                          polygon[static_cast<std::size_t>(i)].y());
}

TEST_F(SketchFeatures, DamagedVertexCountIsRefusedNamingTheRecord)
{
    sketch_feature* sketch = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
    const std::string text = model_test::save_text(root);
    for (const char* count : {"-3", "2000000000"}) {
        SCOPED_TRACE(count);
        const std::string damaged = with_sketch_count(text, count);
        ASSERT_NE(damaged, text);
        smpart_manager* reopened = nullptr;
        const outcome opened = api_open_model_text(damaged, reopened);
        EXPECT_FALSE(opened.ok());
        EXPECT_NE(opened.message().find("sketch_feature"), std::string::npos) << opened.message();
    }
}

TEST_F(SketchFeatures, DimensionReferenceLeadingNowhereIsRefusedNamingTheRecord)
{
    sketch_feature* sketch = make_sketch(square(40.0));
    ASSERT_NE(sketch, nullptr);
    const std::string text = model_test::save_text(root);
    const std::regex slots(R"((sketch_feature-feature\S* .* 4 1) \$\d+ )");
    ASSERT_TRUE(std::regex_search(text, slots));
    // "$$" writes one "$" in a replacement.
    for (const char* bad : {"99999", "0"}) {
        SCOPED_TRACE(bad);
        const std::string damaged = std::regex_replace(text, slots, std::string("$1 $$") + bad + " ");
        ASSERT_NE(damaged, text);
        smpart_manager* reopened = nullptr;
        const outcome opened = api_open_model_text(damaged, reopened);
        EXPECT_FALSE(opened.ok());
        EXPECT_NE(opened.message().find("sketch_feature"), std::string::npos) << opened.message();
    }
}

TEST_F(SketchFeatures, CountWithoutDimensionListSavesNullReferences)
{
    sketch_feature* sketch = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
    ASSERT_TRUE(api_run([&] {
                    sketch->reset_Vertices();
                    sketch->set_VertexCount(3);
                }).ok());
    const std::string text = model_test::save_text(root);
    EXPECT_NE(text.find(" 3 0 $-1 $-1 $-1 $-1 #"), std::string::npos);
    smpart_manager* reopened = nullptr;
    const outcome opened = api_open_model_text(text, reopened);
    ASSERT_TRUE(opened.ok()) << opened.message();
    sketch_feature* back = first_sketch(reopened);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->owns_VertexDimensions());
    EXPECT_EQ(back->get_VertexDimensions(0), nullptr);
}

TEST_F(SketchFeatures, ProfilesThatCannotBeBuiltAreRefusedAndTheOutlineStays)
{
    sketch_feature* sketch = make_sketch(square(40.0));
    ASSERT_NE(sketch, nullptr);
    BODY* outline = sketch->get_FlatObject()->get_Body1D();

    // A bow tie crosses itself; two vertices make no profile.
    ASSERT_TRUE(api_run([&] {
                    sketch->set_VertexPosition(1, {40.0, 40.0, 0.0});
                    sketch->set_VertexPosition(2, {40.0, 0.0, 0.0});
                }).ok());
    EXPECT_FALSE(sketch->rebuild_Wire(true).ok());
    EXPECT_EQ(sketch->get_FlatObject()->get_Body1D(), outline);
    EXPECT_TRUE(sketch->is_WireValid());
    ASSERT_TRUE(api_run([&] { sketch->set_VertexCount(2); }).ok());
    EXPECT_FALSE(sketch->rebuild_Wire(true).ok());
    EXPECT_EQ(sketch->get_FlatObject()->get_Body1D(), outline);
}

// The backup a transaction keeps owns its own profile arrays: a failed
// edit that moved a vertex and grew the arrays gives the old profile back.
TEST_F(SketchFeatures, AFailedEditGivesTheProfileBack)
{
    sketch_feature* sketch = make_sketch(square(40.0));
    ASSERT_NE(sketch, nullptr);
    const outcome failed = api_run([&] {
        sketch->set_VertexPosition(2, {60.0, 45.0, 0.0});
        sketch->set_VertexCount(150);
        sketch->set_VertexPosition(149, {1.0, 2.0, 0.0});
        sys_error(KERN_BAD_ARGUMENT, "given up");
    });
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(sketch->get_VertexCount(), 4);
    sketch_test::expect_position_near(sketch->get_VertexPosition(2), 40.0, 40.0);
    EXPECT_NEAR(area_of(sketch), 1600.0, 1e-6);
    // Moved as a handle moves it, its dimensions taking the new place: the
    // regeneration from the sketch solves them again.
    SPAposition taken;
    EXPECT_TRUE(edit(sketch, [&] { return sketch->set_PositionParameter(2, {50.0, 40.0, 0.0}, taken, 0, 0); }));
    EXPECT_NEAR(area_of(sketch), 1800.0, 1e-6);
}

TEST_F(SketchFeatures, MidPointMovedOutMakesAHalfCircle)
{
    sketch_feature* sketch = make_sketch(square(40.0));
    ASSERT_NE(sketch, nullptr);
    EXPECT_NEAR(area_of(sketch), 1600.0, 1e-6);
    SPAposition taken;
    ASSERT_TRUE(edit(sketch, [&] { return sketch->set_PositionParameter(~2, {20.0, 60.0, 0.0}, taken, 0, 0); }));
    EXPECT_NEAR(sketch->get_Radius(2), 20.0, 1e-9);
    sketch_test::expect_position_near(taken, 20.0, 60.0);
    EXPECT_NEAR(area_of(sketch), 1600.0 + 200.0 * M_PI, 1e-6);

    // Back onto the chord: straight again.
    ASSERT_TRUE(edit(sketch, [&] { return sketch->set_PositionParameter(~2, {20.0, 40.0, 0.0}, taken, 0, 0); }));
    EXPECT_EQ(sketch->get_Radius(2), 0.0);
    EXPECT_NEAR(area_of(sketch), 1600.0, 1e-6);
}

TEST_F(SketchFeatures, ControlRoundsTheRadiusAndSnapsToTheHalfCircle)
{
    struct Case {
        double drawn_radius;
        double radius;
        double area;
    };
    const Case cases[] = {{5.04, 5.0, 200.0 + 12.5 * M_PI}, {5.2, 5.2, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn_radius);
        sketch_feature* sketch = make_sketch({{0.0, 0.0, 0.0}, {10.0, 0.0, 0.0}, {10.0, 20.0, 0.0}, {0.0, 20.0, 0.0}});
        ASSERT_NE(sketch, nullptr);
        const double sagitta = c.drawn_radius - std::sqrt(c.drawn_radius * c.drawn_radius - 25.0);
        ASSERT_TRUE(api_run([&] { sketch->set_DragKeys({true, false}); }).ok());
        SPAposition taken;
        ASSERT_TRUE(edit(sketch, [&] { return sketch->set_PositionParameter(~0, {5.0, -sagitta, 0.0}, taken, 0, 0); }));
        EXPECT_NEAR(sketch->get_Radius(0), c.radius, 1e-9);
        if (c.area > 0.0) {
            sketch_test::expect_position_near(sketch->get_ArcCenter(0), 5.0, 0.0);
            EXPECT_NEAR(area_of(sketch), c.area, 1e-6);
        }
    }
}

TEST_F(SketchFeatures, VertexIndicesWrapAndAnEmptyProfileRefuses)
{
    sketch_feature* sketch = nullptr;
    ASSERT_TRUE(api_qvl_create_sketch_feature(part, plane, &sketch).ok());
    ASSERT_TRUE(api_run([&] {
                    sketch->reset_Vertices();
                    EXPECT_FALSE(sketch->set_VertexPosition(0, {1.0, 2.0, 0.0}));
                    sketch->set_VertexCount(4);
                    // Stored whatever the collinearity answer of the
                    // still unplaced neighbours.
                    (void)sketch->set_VertexPosition(-1, {0.0, 40.0, 0.0});
                    (void)sketch->set_VertexPosition(5, {40.0, 0.0, 0.0});
                    EXPECT_FALSE(sketch->set_VertexPosition(2, {std::nan(""), 0.0, 0.0}));
                }).ok());
    sketch_test::expect_position_near(sketch->get_VertexPosition(3), 0.0, 40.0);
    sketch_test::expect_position_near(sketch->get_VertexPosition(1), 40.0, 0.0);
    sketch_test::expect_position_near(sketch->get_VertexPosition(4), 0.0, 0.0);
}

TEST_F(SketchFeatures, RadiiAreKeptAboveTheSmallestAndNotANumberIsRefused)
{
    sketch_feature* sketch = make_sketch(square(40.0));
    ASSERT_NE(sketch, nullptr);
    double taken = 0.0;
    bool set = false;
    ASSERT_TRUE(api_run([&] { set = sketch->set_DoubleParameter(1000 + 1, 0.005, taken, 0); }).ok());
    EXPECT_EQ(taken, 0.01);
    // The chord is 40: a moved centre cannot make it smaller than half.
    EXPECT_TRUE(set);
    EXPECT_NEAR(sketch->get_Radius(1), 20.0, 1e-9);
    const double before = sketch->get_Radius(1);
    ASSERT_TRUE(api_run([&] { set = sketch->set_DoubleParameter(1, std::nan(""), taken, 0); }).ok());
    EXPECT_FALSE(set);
    EXPECT_EQ(sketch->get_Radius(1), before);
    EXPECT_FALSE(sketch->set_DoubleParameter(1000 + 4, 5.0, taken, 0));
}

TEST_F(SketchFeatures, DistanceXMovesTheVertexAndAnAngleAtAPoleFails)
{
    sketch_feature* sketch = make_sketch(square(40.0));
    ASSERT_NE(sketch, nullptr);
    sketch_vertex_dimensions* dims = sketch->get_VertexDimensions(2);
    ASSERT_NE(dims, nullptr);
    double taken = 0.0;
    ASSERT_TRUE(edit(sketch, [&] { return dims->set_DoubleParameter(71, 60.0, taken, 1); }));
    sketch_test::expect_position_near(sketch->get_VertexPosition(2), 60.0, 40.0);
    EXPECT_NEAR(area_of(sketch), 2000.0, 1e-6);
    EXPECT_EQ(dims->get_LockedParameter(), sketch_vertex_dimensions::locked_distance_x);

    // Mode 1 (X, Angle) at 90 degrees and mode 2 (Y, Angle) at 0 have no
    // finite vertex: refused, the vertex kept, the lock cleared.
    struct Case {
        int mode;
        double degrees;
    };
    for (const Case c : {Case{1, 90.0}, Case{1, 270.0}, Case{2, 0.0}, Case{2, 180.0}}) {
        SCOPED_TRACE(c.mode * 1000 + c.degrees);
        int mode_taken = 0;
        bool applied = true;
        ASSERT_TRUE(api_run([&] {
                        dims->set_IntegerParameter(120, c.mode, mode_taken, 1);
                        applied = dims->set_DoubleParameter(77, c.degrees, taken, 1);
                    }).ok());
        EXPECT_FALSE(applied);
        EXPECT_EQ(dims->get_LockedParameter(), sketch_vertex_dimensions::locked_none);
        sketch_test::expect_position_near(sketch->get_VertexPosition(2), 60.0, 40.0);
    }
}

TEST_F(SketchFeatures, LengthLockWithoutATriangleLeavesTheVertex)
{
    sketch_feature* sketch = make_sketch(square(40.0));
    ASSERT_NE(sketch, nullptr);
    sketch_vertex_dimensions* dims = sketch->get_VertexDimensions(2);
    ASSERT_NE(dims, nullptr);
    double taken = 0.0;
    int mode_taken = 0;
    ASSERT_TRUE(api_run([&] {
                    dims->set_IntegerParameter(120, 3, mode_taken, 1);
                    EXPECT_TRUE(dims->set_DoubleParameter(119, 50.0, taken, 1));
                }).ok());
    // A circle about the measure origin itself: no triangle to solve.
    SPAposition p(7.0, 7.0, 0.0);
    EXPECT_FALSE(dims->constrain_DragPosition({0.0, 0.0, 0.0}, 30.0, p));
    sketch_test::expect_position_near(p, 7.0, 7.0);
    // A locked length beyond D + R lands at D + R.
    EXPECT_TRUE(dims->constrain_DragPosition({10.0, 0.0, 0.0}, 5.0, p));
    sketch_test::expect_position_near(p, 15.0, 0.0);
}

TEST_F(SketchFeatures, DisplayReadersGiveTheDrawnProfile)
{
    sketch_feature* sketch = make_sketch(square(40.0));
    ASSERT_NE(sketch, nullptr);
    SPAposition taken;
    ASSERT_TRUE(edit(sketch, [&] { return sketch->set_PositionParameter(~2, {20.0, 60.0, 0.0}, taken, 0, 0); }));

    std::optional<display::SketchFeatureReader> reader;
    const display::SketchSource* source = display::sketch_source(sketch, reader);
    ASSERT_NE(source, nullptr);
    // Three straight sides of one point, the half circle of 24.
    ASSERT_EQ(source->flat_outline().size(), 27u);
    ASSERT_EQ(source->model_outline().size(), 27u);
    ASSERT_EQ(source->vertices().size(), 4u);
    EXPECT_NEAR(source->vertices()[2].radius, 20.0, 1e-9);
    EXPECT_EQ(source->vertices()[0].radius, 0.0);
    const vm_vec3 arc_start = source->flat_outline()[2];
    const vm_vec3 arc_top = source->flat_outline()[2 + 12];
    EXPECT_NEAR(arc_start.x, 40.0, 1e-9);
    EXPECT_NEAR(arc_start.y, 40.0, 1e-9);
    EXPECT_NEAR(arc_top.x, 20.0, 1e-9);
    EXPECT_NEAR(arc_top.y, 60.0, 1e-9);

    std::optional<display::SketchVertexReader> vertex_reader;
    sketch_vertex_dimensions* dims = sketch->get_VertexDimensions(1);
    const display::SketchVertexSource* vertex = display::sketch_vertex_source(dims, vertex_reader);
    ASSERT_NE(vertex, nullptr);
    EXPECT_FALSE(vertex->shown());
    ASSERT_TRUE(api_run([&] { sketch->select_VertexDimension(1); }).ok());
    EXPECT_TRUE(vertex->shown());
    EXPECT_EQ(display::sketch_source(plane, reader), nullptr);
}

}  // namespace
