/*
 * Checks punch outlines by what they cut. A test asks one of the create functions for an outline,
 * compares its edges, side codes or reference frame with values worked out by hand, then appends
 * it to the punch feature and regenerates the part. The volume the plate loses must equal the
 * outline's area times the thickness of 2. The last two tests leave the plate aside: one sends the
 * side codes through saved text, the other drives the split and merge handling of the attribute on
 * bare edges.
 */
#include "model/objects/punch_attribute.h"
#include "punch/punch_outline_builders.h"

#include "model/framework/model_version.h"
#include "model/objects/flat_object.h"
#include "model/objects/part_regeneration.h"
#include "model/operations/model_queries.h"
#include "model/part/smpart.h"
#include "model/root/smpart_manager.h"
#include "objects/objects_test_support.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/mass_props.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "root/model_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using objects_test::plate_feature;

// A 100 x 100 plate of thickness 2 and a feature that owns one punch outline.
class PunchOutlineTest : public ::testing::Test {
protected:
    // Each step uses the result of the one before: the part is created in the manager, and both
    // features are created on the part. The ASSERTs stop the setup at the first failure, so no
    // later line works with a null root or part.
    void SetUp() override
    {
        ASSERT_TRUE(api_qvl_create_smpart_manager(&root).ok());
        active = std::make_unique<model_test::active_root>(root);
        ASSERT_TRUE(api_qvl_create_smpart(root, &part, 2.0, 1.0, "").ok());
        plate = objects_test::add_flat(new plate_feature(part, "Plate"), true, 0.0, 0.0, 100.0, 100.0);
        punch_owner = new plate_feature(part, "Punch");
    }

    // The outline joins its feature, so the part's regeneration cuts it.
    void keep(flat_object* outline) { punch_owner->objects.push_back(outline); }

    // Regenerates first, because the cut appears in the plate's solid only after that pass. With
    // nothing kept the result is 100 * 100 * 2 = 20000. The checks are EXPECTs since gtest's
    // ASSERT macros can't be used in a function that returns a value.
    double plate_volume_after_regeneration()
    {
        const RegenerationResult result = regenerate_part(part);
        EXPECT_FALSE(result.status.is_error());
        // Starting at 0 gives the callers' comparisons a definite value to fail on if the volume
        // call sets none.
        double volume = 0.0;
        EXPECT_TRUE(api_body_volume(plate->get_Body3D(), volume).ok());
        return volume;
    }

    // Keeps the edges in the order in which the kernel lists them. The tests compare that order
    // with the order of the corners, so it must not be sorted here.
    static std::vector<EDGE*> listed_edges(flat_object* outline)
    {
        ENTITY_LIST list;
        EXPECT_TRUE(api_get_edges(outline->get_Body1D(), list).ok());
        std::vector<EDGE*> edges;
        for (int i = 0; i < list.count(); ++i)
            edges.push_back(static_cast<EDGE*>(list[i]));
        return edges;
    }

    // Gives one code per edge, in listing order. An edge without an attribute yields -1, so a
    // missing mark shows up in the comparison instead of shortening the list.
    static std::vector<int> side_codes(flat_object* outline)
    {
        std::vector<int> codes;
        for (EDGE* edge : listed_edges(outline)) {
            const punch_attribute* mark = find_punch_attribute(edge);
            codes.push_back(mark != nullptr ? mark->get_SideCode() : -1);
        }
        return codes;
    }

    // These are filled in by SetUp, which gtest runs for every test on a new fixture object, so
    // outlines kept by one test don't reach the next.
    smpart_manager* root = nullptr;
    smpart* part = nullptr;
    flat_object* plate = nullptr;
    plate_feature* punch_owner = nullptr;
    std::unique_ptr<model_test::active_root> active;
};

// Returns the corners counterclockwise, starting at the one that is low on both of the rectangle's
// own axes. For centre (20, 30), sizes 10 and 4 and 0 degrees they are (15, 28), (25, 28), (25,
// 32) and (15, 32).
std::array<SPAposition, 4> rotated_rectangle_corners(SPAposition centre, double size_x, double size_y, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    // u points along size_x and v is u turned a quarter counterclockwise. Both have length 1, so
    // the half sizes below are true distances.
    const SPAvector u(std::cos(a), std::sin(a), 0.0);
    const SPAvector v(-std::sin(a), std::cos(a), 0.0);
    const SPAvector hx = (size_x / 2.0) * u;
    const SPAvector hy = (size_y / 2.0) * v;
    return {centre - hx - hy, centre + hx - hy, centre + hx + hy, centre - hx + hy};
}

TEST_F(PunchOutlineTest, ARotatedRectangleListsItsSidesInBuildOrderWithCodes1032)
{
    const auto corners = rotated_rectangle_corners({50.0, 50.0, 0.0}, 10.0, 4.0, 30.0);
    flat_object* outline = nullptr;
    const outcome made = create_punch_outline_rectangle(punch_owner, nullptr, corners, {}, {}, outline);
    ASSERT_TRUE(made.ok()) << made.message();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->get_Operation());
    const std::vector<EDGE*> edges = listed_edges(outline);
    // An ASSERT, because the loop below indexes four edges and would run past the end of a shorter
    // list.
    ASSERT_EQ(edges.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // Each listed edge joins two consecutive corners (either way round).
        const SPAposition a = edges[i]->start_pos();
        const SPAposition b = edges[i]->end_pos();
        const SPAposition& p = corners[i];
        // The modulo closes the loop: edge 3 runs from corner 3 back to corner 0.
        const SPAposition& q = corners[(i + 1) % 4];
        EXPECT_TRUE((is_equal(a, p) && is_equal(b, q)) || (is_equal(a, q) && is_equal(b, p))) << "edge " << i;
    }
    // The codes follow the listing order, so the edge from corner 0 to corner 1 carries 1 and the
    // next one carries 0.
    EXPECT_EQ(side_codes(outline), (std::vector<int>{1, 0, 3, 2}));
    keep(outline);
    // The corners in closed form: (50 ± 5 cos30 ∓ 2 sin30, 50 ± 5 sin30 ± 2 cos30).
    EXPECT_NEAR(corners[0].x(), 50.0 - 5.0 * std::sqrt(3.0) / 2.0 + 1.0, 1e-12);
    // With the lower signs the first corner is about (46.670, 45.768).
    EXPECT_NEAR(corners[0].y(), 50.0 - 2.5 - std::sqrt(3.0), 1e-12);
    // The rectangle covers 10 * 4 = 40, which through a thickness of 2 removes 80. The rotation
    // must not change that.
    EXPECT_NEAR(plate_volume_after_regeneration(), 20000.0 - 80.0, 1e-6);
}

TEST_F(PunchOutlineTest, ACircleIsOneEdgeWithCode4AndCutsItsArea)
{
    flat_object* outline = nullptr;
    ASSERT_TRUE(create_punch_outline_circle(punch_owner, nullptr, {20.0, 30.0, 0.0}, 5.0, {}, {}, 0, outline).ok());
    EXPECT_EQ(side_codes(outline), std::vector<int>{4});
    keep(outline);
    // The radius of 5 gives an area of 25π, and the thickness of 2 makes it 50π.
    EXPECT_NEAR(plate_volume_after_regeneration(), 20000.0 - 50.0 * std::numbers::pi, 1e-6);
}

TEST_F(PunchOutlineTest, AnObroundHasStraightSidesAndRoundEndsBeyondItsCorners)
{
    // Corners 10 x 5: straight sides of 10, ends of radius 2.5 outside them.
    const std::array<SPAposition, 4> corners = {SPAposition{45.0, 47.5, 0.0}, SPAposition{55.0, 47.5, 0.0},
                                                SPAposition{55.0, 52.5, 0.0}, SPAposition{45.0, 52.5, 0.0}};
    flat_object* outline = nullptr;
    ASSERT_TRUE(create_punch_outline_obround(punch_owner, nullptr, corners, {}, {}, outline).ok());
    const std::vector<EDGE*> edges = listed_edges(outline);
    ASSERT_EQ(edges.size(), 4u);
    // Edges 1 and 3 are the round ends. Their midpoints lie one radius past the corners, at 55 +
    // 2.5 and 45 - 2.5, which a straight edge between the same corners would not reach.
    EXPECT_TRUE(is_equal(edges[1]->mid_pos(), SPAposition(57.5, 50.0, 0.0)));
    EXPECT_TRUE(is_equal(edges[3]->mid_pos(), SPAposition(42.5, 50.0, 0.0)));
    EXPECT_EQ(side_codes(outline), (std::vector<int>{1, 0, 3, 2}));
    keep(outline);
    // The 10 x 5 middle gives 50, and the two half circles of radius 2.5 together give 6.25π.
    EXPECT_NEAR(plate_volume_after_regeneration(), 20000.0 - 2.0 * (50.0 + 6.25 * std::numbers::pi), 1e-6);
}

TEST_F(PunchOutlineTest, AHexagonInsideADiameterOf10MarksEveryEdge0)
{
    // The vertices lie 5 from the centre (50, 50), one every 60 degrees, so the hexagon's longest
    // diagonal is 10.
    std::vector<SPAposition> points;
    for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3.0;
        points.emplace_back(50.0 + 5.0 * std::cos(a), 50.0 + 5.0 * std::sin(a), 0.0);
    }
    flat_object* outline = nullptr;
    ASSERT_TRUE(create_punch_outline_polygon(punch_owner, nullptr, points, {}, {}, 0, outline).ok());
    EXPECT_EQ(side_codes(outline), std::vector<int>(6, 0));
    keep(outline);
    // The area is 25 * 3√3 / 2. The rounded constant is off by about 2.8e-7, which the thickness
    // doubles to 5.7e-7, still inside the tolerance of 1e-6.
    EXPECT_NEAR(plate_volume_after_regeneration(), 20000.0 - 2.0 * 64.951905, 1e-6);
}

TEST_F(PunchOutlineTest, DegenerateOutlinesAreRefusedAndLeaveNothing)
{
    struct Case {
        const char* what;
        // One common signature lets builders with different parameters run through the same loop.
        std::function<outcome(flat_object*&)> build;
    };
    const SPAposition o{10.0, 10.0, 0.0};
    const std::vector<Case> cases = {
        {"zero radius",
         [&](flat_object*& out) { return create_punch_outline_circle(punch_owner, nullptr, o, 0.0, {}, {}, 0, out); }},
        {"two points",
         [&](flat_object*& out) {
             return create_punch_outline_polygon(punch_owner, nullptr, {o, SPAposition(12.0, 10.0, 0.0)}, {}, {}, 0,
                                                 out);
         }},
        {"coincident corners",
         [&](flat_object*& out) {
             // The first two corners are the same point, so the first side would have no length.
             return create_punch_outline_rectangle(
                 punch_owner, nullptr, {o, o, SPAposition(12.0, 12.0, 0.0), SPAposition(10.0, 12.0, 0.0)}, {}, {}, out);
         }},
    };
    for (const Case& c : cases) {
        // Starts as null, so the check below fails if a refused call still hands back an outline.
        flat_object* out = nullptr;
        EXPECT_FALSE(c.build(out).ok()) << c.what;
        EXPECT_EQ(out, nullptr) << c.what;
    }
    // Nothing was passed to keep, so a loss of volume here would mean that a refused build had
    // attached something to the feature by itself.
    EXPECT_NEAR(plate_volume_after_regeneration(), 20000.0, 1e-6);
}

// Outlines referenced to the plate's corners (100, 0) and (100, 100): the
// reference frame stands at (100, 0) turned a quarter, so an outline that
// kept the identity as its frame would be carried off to (70, 20) by the
// first regeneration of a punch, whose outline follows its references.
TEST_F(PunchOutlineTest, OutlinesInATurnedReferenceFrameStayWhereTheyWereBuilt)
{
    VERTEX_REFERENCE origin;
    VERTEX_REFERENCE axis;
    VERTEX* found = nullptr;
    // Serves as the baseline for every case, and also brings the part up to date before the
    // plate's vertices are looked up.
    const double whole = plate_volume_after_regeneration();
    ASSERT_TRUE(find_vertex_reference_at(plate, {100.0, 0.0, 0.0}, origin, found));
    ASSERT_TRUE(find_vertex_reference_at(plate, {100.0, 100.0, 0.0}, axis, found));
    punch_owner->set_StateBit0(true);
    struct Case {
        const char* what;
        std::function<outcome(flat_object*&)> build;
        // The area the outline should cut; the loop doubles it for the thickness.
        double area;
    };
    const std::vector<Case> cases = {
        {"circle",
         [&](flat_object*& out) {
             return create_punch_outline_circle(punch_owner, nullptr, {20.0, 30.0, 0.0}, 5.0, origin, axis, 0, out);
         },
         25.0 * std::numbers::pi},
        {"rectangle",
         [&](flat_object*& out) {
             return create_punch_outline_rectangle(
                 punch_owner, nullptr, rotated_rectangle_corners({20.0, 30.0, 0.0}, 10.0, 4.0, 0.0), origin, axis, out);
         },
         40.0},
        {"hexagon",
         [&](flat_object*& out) {
             std::vector<SPAposition> points;
             for (int i = 0; i < 6; ++i) {
                 const double a = i * std::numbers::pi / 3.0;
                 points.emplace_back(20.0 + 5.0 * std::cos(a), 30.0 + 5.0 * std::sin(a), 0.0);
             }
             return create_punch_outline_polygon(punch_owner, nullptr, points, origin, axis, 0, out);
         },
         64.951905283832899},
        {"obround",
         [&](flat_object*& out) {
             return create_punch_outline_obround(
                 punch_owner, nullptr, rotated_rectangle_corners({20.0, 30.0, 0.0}, 10.0, 5.0, 0.0), origin, axis, out);
         },
         50.0 + 6.25 * std::numbers::pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flat_object* outline = nullptr;
        const outcome made = c.build(outline);
        ASSERT_TRUE(made.ok()) << made.message();
        // The point is written to the left of the transform. The frame's own origin must land on
        // the first reference, and its unit x point must land one step along +y, towards the
        // second reference at (100, 100).
        EXPECT_TRUE(
            is_equal(SPAposition(0.0, 0.0, 0.0) * outline->get_ReferenceTransf(), SPAposition(100.0, 0.0, 0.0)));
        EXPECT_TRUE(
            is_equal(SPAposition(1.0, 0.0, 0.0) * outline->get_ReferenceTransf(), SPAposition(100.0, 1.0, 0.0)));
        // Applying the frame to (20, 30) once too often would turn it to (-30, 20) and shift it to
        // (70, 20), so the box's middle tells the two apart.
        EXPECT_TRUE(is_equal(outline->get_OutlineBox().mid(), SPAposition(20.0, 30.0, 0.0)));
        keep(outline);
        // The second pass catches an outline that holds after one regeneration but is moved again
        // by the next.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_NEAR(plate_volume_after_regeneration(), whole - 2.0 * c.area, 1e-6);
            EXPECT_TRUE(is_equal(outline->get_OutlineBox().mid(), SPAposition(20.0, 30.0, 0.0))) << "pass " << pass;
        }
        // All the outlines share the centre (20, 30). One left in the list would be cut together
        // with the next and spoil its volume.
        punch_owner->objects.clear();
    }
}

TEST_F(PunchOutlineTest, SideCodesAreSavedWithTheOutlineAndReadBack)
{
    const auto corners = rotated_rectangle_corners({50.0, 50.0, 0.0}, 10.0, 4.0, 0.0);
    flat_object* outline = nullptr;
    ASSERT_TRUE(create_punch_outline_rectangle(punch_owner, nullptr, corners, {}, {}, outline).ok());
    // Set before saving, and the same version is passed to the restore below, so writing and
    // reading agree on the format.
    set_file_model_version(get_current_model_version());
    const std::string text = model_test::save_text(outline->get_Body1D());
    EXPECT_NE(text.find("punch_attribute"), std::string::npos);
    ENTITY_LIST all;
    ASSERT_TRUE(model_test::restore_text(text, get_current_model_version(), all).ok());
    std::vector<int> codes;
    for (ENTITY* e : all)
        if (auto* mark = dynamic_cast<punch_attribute*>(e))
            codes.push_back(mark->get_SideCode());
    // Sorted because the order of the restored entities is not what is tested, only that each of
    // the four codes comes back once.
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int>{0, 1, 2, 3}));
}

// Needs no part or fixture: three separate unit edges along the x axis are enough, as the handlers
// are called directly instead of through a modelling operation.
TEST(PunchAttribute, ASplitPieceTakesTheCodeAndAMergeKeepsTheSurvivorsOwn)
{
    EDGE* first = nullptr;
    EDGE* second = nullptr;
    EDGE* third = nullptr;
    ASSERT_TRUE(api_curve_line({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, first).ok());
    ASSERT_TRUE(api_curve_line({1.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, second).ok());
    ASSERT_TRUE(api_curve_line({2.0, 0.0, 0.0}, {3.0, 0.0, 0.0}, third).ok());
    auto* mark = new punch_attribute(first, 3);
    // The pointer is not kept, because the attribute is found again through its edge, which the
    // constructor receives as owner.
    new punch_attribute(second, 1);

    mark->split_owner(third);
    // The third edge had no attribute before the call, so the 3 read from it below can only come
    // from the split.
    ASSERT_NE(find_punch_attribute(third), nullptr);
    EXPECT_EQ(find_punch_attribute(third)->get_SideCode(), 3);
    // A piece that has its own code already keeps it.
    mark->split_owner(second);
    EXPECT_EQ(find_punch_attribute(second)->get_SideCode(), 1);

    // The first edge goes into the second: the second keeps its own code.
    mark->merge_owner(second, true);
    EXPECT_EQ(find_punch_attribute(second)->get_SideCode(), 1);
    // The merge must not move the attribute either: the first edge still answers with the very
    // same object.
    EXPECT_EQ(find_punch_attribute(first), mark);
}

}  // namespace
