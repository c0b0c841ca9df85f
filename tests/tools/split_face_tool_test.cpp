// The split face tool on an imported 40 x 30 x 20 box: its top is picked,
// split between the middles of two opposite edges (start click, end
// click), and the two faces' areas sum to the old one, in one undo step.
// The split points of a cylinder's side run along its ruling, those of a
// cone's side towards its apex; a cone splits along that line into two
// faces of the cone's area, also along its seam. A split point off the face and a face of
// another kind are refused with a message. Stored settings out of range are
// corrected.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/neighbours/shell_neighbour.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "platform/services/messages.h"
#include "platform/services/neighbour_slot.h"
#include "imported_box_document.h"
#include "../unfold/spline/spline_test_faces.h"
#include "tool_harness.h"
#include "tools/split_face_tool.h"

namespace split_face_tool_tests {

using imported_box::areas_at_height;

class SplitFaceTool : public ::testing::Test {
protected:
    SplitFaceTool()
    {
        auto splitter = std::make_unique<vm_qvl_split_face_tool>();
        tool = splitter.get();
        harness.tools().add_tool(tool_split_face, std::move(splitter));
        EXPECT_TRUE(harness.show_body(box));
    }

    tool_harness::ToolHarness harness;
    imported_box::ImportedBoxDocument imported{harness};
    imported_box::DocumentList& document = imported.document;
    BODY* box = imported.box;
    vm_qvl_split_face_tool* tool = nullptr;
};

TEST_F(SplitFaceTool, SplitsAPlaneBetweenTwoEdgeMiddlesInOneUndoStep)
{
    harness.tools().ActivateTool(tool_split_face, true);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(25, 15, 20)), "Select Face ");
    harness.click(harness.pixel_of(25, 15, 20));
    ASSERT_TRUE(tool->face_picked());
    tool->points().settings().snap_bits = split_snap::end | split_snap::middle;
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(19, 0.6, 20)), "Select Start Point");
    harness.click(harness.pixel_of(19, 0.6, 20));
    ASSERT_TRUE(tool->start_set());
    EXPECT_NEAR((tool->start_point() - SPAposition(20, 0, 20)).len(), 0.0, 1e-9);
    EXPECT_EQ(harness.prompt_at(harness.pixel_of(21, 29.4, 20)), "Select End Point");
    ASSERT_TRUE(tool->end_set());
    EXPECT_NEAR((tool->end_point() - SPAposition(20, 30, 20)).len(), 0.0, 1e-9);
    const int markers = harness.undo_markers();
    harness.click(harness.pixel_of(21, 29.4, 20));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    EXPECT_FALSE(tool->face_picked());
    ASSERT_EQ(document.bodies.size(), 1u);
    ASSERT_NE(document.bodies[0], box);
    const std::vector<double> halves = areas_at_height(document.bodies[0], 20);
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_NEAR(halves[0], 600.0, 1e-6);
    EXPECT_NEAR(halves[1], 600.0, 1e-6);
    ASSERT_TRUE(harness.undo());
    EXPECT_EQ(document.bodies, std::vector<BODY*>{box});
    const std::vector<double> whole = areas_at_height(box, 20);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_NEAR(whole[0], 1200.0, 1e-6);
}

TEST_F(SplitFaceTool, DrawsTheEdgesSnapPointsAndLargerTheChosenOnesWithTheLineBetween)
{
    harness.tools().ActivateTool(tool_split_face, true);
    EXPECT_EQ(harness.cursor(), 248);
    const auto drawn_by_tool = [this] {
        std::vector<vm_recorded_primitive> found;
        for (const vm_recorded_primitive& p : harness.draw())
            if (p.object == static_cast<const IVMDisplayObject*>(&tool->drawing()))
                found.push_back(p);
        return found;
    };
    const auto xs = [](const vm_recorded_primitive& p) {
        std::vector<std::pair<double, double>> at;
        for (const vm_vec3& v : p.points)
            at.emplace_back(std::round(v.x * 1e6) / 1e6, std::round(v.y * 1e6) / 1e6);
        std::sort(at.begin(), at.end());
        return at;
    };
    EXPECT_TRUE(drawn_by_tool().empty());
    harness.click(harness.pixel_of(25, 15, 20));
    tool->points().settings().snap_bits = split_snap::end | split_snap::middle;
    // Over the front edge: its ends plain, its middle (nearest) marked.
    harness.move(harness.pixel_of(19, 0.6, 20));
    std::vector<vm_recorded_primitive> drawn = drawn_by_tool();
    ASSERT_EQ(drawn.size(), 2u);
    using At = std::vector<std::pair<double, double>>;
    EXPECT_EQ(xs(drawn[0]), (At{{0, 0}, {40, 0}}));
    EXPECT_EQ(xs(drawn[1]), (At{{20, 0}}));
    EXPECT_GT(drawn[1].look.point_size, drawn[0].look.point_size);
    EXPECT_FALSE(drawn[1].look.color == drawn[0].look.color);

    // Start fixed, over the back edge: the hovered end, start and end
    // marked, and the split line from start to end.
    harness.click(harness.pixel_of(19, 0.6, 20));
    harness.move(harness.pixel_of(21, 29.4, 20));
    drawn = drawn_by_tool();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(xs(drawn[0]), (At{{0, 30}, {40, 30}}));
    EXPECT_EQ(xs(drawn[1]), (At{{20, 0}, {20, 30}, {20, 30}}));
    ASSERT_EQ(drawn[2].kind, vm_primitive_kind::lines);
    EXPECT_EQ(xs(drawn[2]), (At{{20, 0}, {20, 30}}));
    EXPECT_NEAR(drawn[2].points[0].z, 20, 1e-9);

    // Split: nothing is shown any more.
    harness.click(harness.pixel_of(21, 29.4, 20));
    EXPECT_TRUE(drawn_by_tool().empty());
}

// Every candidate of every edge of the face.
std::vector<SplitCandidate> all_candidates(const SplitFacePoints& points)
{
    std::vector<SplitCandidate> found;
    for (EDGE* edge : points.edges())
        for (const SplitCandidate& c : points.EdgeSplitPoints(edge))
            found.push_back(c);
    return found;
}

TEST_F(SplitFaceTool, ACylinderSideSplitsAlongItsRulingFromOneEndToTheOther)
{
    BODY* cylinder = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 50}, 10, 10, 10, nullptr, cylinder).ok());
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(cylinder, faces).ok());
    FACE* side = nullptr;
    for (ENTITY* f : faces)
        if (is_CONE(static_cast<FACE*>(f)->geometry()))
            side = static_cast<FACE*>(f);
    ASSERT_NE(side, nullptr);
    SplitFacePoints points;
    ASSERT_TRUE(points.SetFace(side));
    EXPECT_EQ(points.face_kind(), SplitFacePoints::cylinder);
    EXPECT_FALSE(points.IsTwoPointMode());
    points.settings().snap_bits = split_snap::quadrant;
    const std::vector<SplitCandidate> found = all_candidates(points);
    ASSERT_FALSE(found.empty());
    for (const SplitCandidate& c : found) {
        EXPECT_NEAR(std::hypot(c.point.x(), c.point.y()), 10.0, 1e-9);
        EXPECT_NEAR(c.first_end.z(), 0.0, 1e-9);
        EXPECT_NEAR(c.second_end.z(), 50.0, 1e-9);
        EXPECT_NEAR(c.first_end.x(), c.point.x(), 1e-9);
        EXPECT_NEAR(c.second_end.y(), c.point.y(), 1e-9);
    }
    (void)api_del_entity(cylinder);
}

// A cone frustum of radius 10 at z = 0 and 5 at z = 20, apex at z = 40:
// its side's area is pi (r1 + r2) s with the slant s = sqrt(20^2 + 5^2).
BODY* frustum_body()
{
    BODY* frustum = nullptr;
    EXPECT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 20}, 10, 10, 5, nullptr, frustum).ok());
    return frustum;
}

FACE* cone_side(BODY* body)
{
    ENTITY_LIST faces;
    EXPECT_TRUE(api_get_faces(body, faces).ok());
    for (ENTITY* f : faces)
        if (is_CONE(static_cast<FACE*>(f)->geometry()))
            return static_cast<FACE*>(f);
    return nullptr;
}

TEST_F(SplitFaceTool, AConeSideSplitsAlongTheLineTowardsItsApexIntoTwoFacesOfItsArea)
{
    BODY* frustum = frustum_body();
    document.bodies.push_back(frustum);
    FACE* side = cone_side(frustum);
    ASSERT_NE(side, nullptr);
    SplitFacePoints points;
    ASSERT_TRUE(points.SetFace(side));
    EXPECT_EQ(points.face_kind(), SplitFacePoints::cone);
    EXPECT_FALSE(points.IsTwoPointMode());
    EXPECT_FALSE(points.CanSnapCenter());
    points.settings().snap_bits = split_snap::quadrant;
    const std::vector<SplitCandidate> found = all_candidates(points);
    ASSERT_FALSE(found.empty());
    for (const SplitCandidate& c : found) {
        EXPECT_NEAR(c.first_end.z(), 0.0, 1e-9);
        EXPECT_NEAR(std::hypot(c.first_end.x(), c.first_end.y()), 10.0, 1e-9);
        EXPECT_NEAR(c.second_end.z(), 20.0, 1e-9);
        EXPECT_NEAR(std::hypot(c.second_end.x(), c.second_end.y()), 5.0, 1e-9);
        // Both ends on the one line through the apex.
        const SPAvector to_first = c.first_end - SPAposition(0, 0, 40);
        const SPAvector to_second = c.second_end - SPAposition(0, 0, 40);
        EXPECT_NEAR((to_first * to_second).len(), 0.0, 1e-9);
    }

    const double expected = std::numbers::pi * 15.0 * std::sqrt(425.0);
    EXPECT_NEAR(face_area(side) / expected, 1.0, 1e-9);
    // An eighth point between +x and +y, off the cone's seam.
    points.settings().quadrant_count = 8;
    const std::vector<SplitCandidate> eighths = points.EdgeSplitPoints(points.edges().front());
    const auto off_seam = std::find_if(eighths.begin(), eighths.end(),
                                       [](const SplitCandidate& c) { return c.point.x() > 1.0 && c.point.y() > 1.0; });
    ASSERT_NE(off_seam, eighths.end());
    const SplitCandidate chosen = *off_seam;
    const int markers = harness.undo_markers();
    ASSERT_TRUE(points.SplitFace(chosen.first_end, chosen.second_end));
    EXPECT_EQ(harness.undo_markers(), markers + 1);
    ASSERT_EQ(document.bodies.size(), 2u);
    BODY* split = document.bodies[1];
    ASSERT_NE(split, frustum);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(split, faces).ok());
    std::vector<double> cone_areas;
    for (ENTITY* f : faces)
        if (is_CONE(static_cast<FACE*>(f)->geometry()))
            cone_areas.push_back(face_area(static_cast<FACE*>(f)));
    ASSERT_EQ(cone_areas.size(), 2u);
    EXPECT_NEAR((cone_areas[0] + cone_areas[1]) / expected, 1.0, 1e-9);
    EXPECT_GT(std::min(cone_areas[0], cone_areas[1]), 0.01 * expected);
}

// The quarter (x >= 0, y <= 0) of a cylinder of radius 10 from z = 0 to
// 20, its side given as an exact B-spline (straight along the axis): the
// split line through the middle of the bottom arc runs up the ruling, and
// the two halves of the side add up to its area, 100 pi.
TEST_F(SplitFaceTool, ASplineFaceStraightOneWaySplitsAlongThatDirection)
{
    BODY* cylinder = nullptr;
    BODY* upper = nullptr;
    BODY* left = nullptr;
    ASSERT_TRUE(api_solid_cylinder_cone({0, 0, 0}, {0, 0, 20}, 10, 10, 10, nullptr, cylinder).ok());
    ASSERT_TRUE(api_solid_block({-30, 0, -1}, {30, 30, 21}, upper).ok());
    ASSERT_TRUE(api_solid_block({-30, -30, -1}, {0, 30, 21}, left).ok());
    ASSERT_TRUE(api_subtract(upper, cylinder).ok());
    ASSERT_TRUE(api_subtract(left, cylinder).ok());
    FACE* side = cone_side(cylinder);
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(spline_test_faces::convert_to_bspline(side));
    document.bodies.push_back(cylinder);
    SplitFacePoints points;
    ASSERT_TRUE(points.SetFace(side));
    EXPECT_EQ(points.face_kind(), SplitFacePoints::spline);
    EXPECT_FALSE(points.CanSnapCenter());
    EXPECT_FALSE(points.IsTwoPointMode());
    points.settings().snap_bits = split_snap::middle;
    const double diagonal = 10.0 / std::sqrt(2.0);
    std::vector<SplitCandidate> on_arcs;
    for (const SplitCandidate& c : all_candidates(points))
        if (std::fabs(c.point.x() - diagonal) < 1e-6)
            on_arcs.push_back(c);
    ASSERT_EQ(on_arcs.size(), 2u) << "the middles of the bottom and the top arc";
    for (const SplitCandidate& c : on_arcs) {
        EXPECT_NEAR(c.point.y(), -diagonal, 1e-6);
        EXPECT_NEAR(std::min(c.first_end.z(), c.second_end.z()), 0.0, 1e-6);
        EXPECT_NEAR(std::max(c.first_end.z(), c.second_end.z()), 20.0, 1e-6);
        for (const SPAposition& end : {c.first_end, c.second_end}) {
            EXPECT_NEAR(end.x(), diagonal, 1e-6);
            EXPECT_NEAR(end.y(), -diagonal, 1e-6);
        }
    }
    ASSERT_TRUE(points.SplitFace(on_arcs.front().first_end, on_arcs.front().second_end));
    BODY* split = document.bodies.back();
    ASSERT_NE(split, cylinder);
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(split, faces).ok());
    double spline_area = 0.0;
    int spline_faces = 0;
    for (ENTITY* f : faces)
        if (is_SPLINE(static_cast<FACE*>(f)->geometry())) {
            spline_area += face_area(static_cast<FACE*>(f));
            ++spline_faces;
        }
    EXPECT_EQ(spline_faces, 2);
    EXPECT_NEAR(spline_area / (100.0 * std::numbers::pi), 1.0, 1e-6);
}

// The frustum's closed side has its seam on one ruling. A split line on
// the seam, or a hair's breadth beside it, splits the side into two halves
// (the seam and the ruling half a turn away become the edges between
// them), each pi (r1 + r2) s / 2, with no message.
TEST_F(SplitFaceTool, ASplitLineOnTheConesSeamSplitsItIntoTwoHalves)
{
    services::ScopedMessageRecorder messages;
    BODY* probe = frustum_body();
    FACE* probe_side = cone_side(probe);
    ASSERT_NE(probe_side, nullptr);
    // The seam: the ruling through the side's vertices.
    ENTITY_LIST vertices;
    ASSERT_TRUE(api_get_vertices(probe_side, vertices).ok());
    ASSERT_GT(vertices.iteration_count(), 0);
    const SPAposition on_seam = static_cast<VERTEX*>(vertices[0])->position();
    const double seam_angle = std::atan2(on_seam.y(), on_seam.x());
    (void)api_del_entity(probe);

    const double expected = std::numbers::pi * 15.0 * std::sqrt(425.0);
    for (const double off : {0.0, 1e-8, -1e-8, 2.0 * std::numbers::pi}) {
        SCOPED_TRACE(off);
        BODY* frustum = frustum_body();
        document.bodies.push_back(frustum);
        SplitFacePoints points;
        ASSERT_TRUE(points.SetFace(cone_side(frustum)));
        const double a = seam_angle + off;
        const SPAposition bottom(10.0 * std::cos(a), 10.0 * std::sin(a), 0.0);
        const SPAposition top(5.0 * std::cos(a), 5.0 * std::sin(a), 20.0);
        ASSERT_TRUE(points.SplitFace(bottom, top));
        BODY* split = document.bodies.back();
        ASSERT_NE(split, frustum);
        ENTITY_LIST faces;
        ASSERT_TRUE(api_get_faces(split, faces).ok());
        std::vector<double> cone_areas;
        for (ENTITY* f : faces)
            if (is_CONE(static_cast<FACE*>(f)->geometry()))
                cone_areas.push_back(face_area(static_cast<FACE*>(f)));
        ASSERT_EQ(cone_areas.size(), 2u);
        EXPECT_NEAR((cone_areas[0] + cone_areas[1]) / expected, 1.0, 1e-9);
        EXPECT_NEAR(cone_areas[0] / expected, 0.5, 1e-9);
    }
    EXPECT_TRUE(messages.recorder().message_boxes().empty());
}

TEST_F(SplitFaceTool, APointOffTheFaceAndAFaceOfAnotherKindAreRefusedWithAMessage)
{
    services::ScopedMessageRecorder messages;
    BODY* frustum = frustum_body();
    document.bodies.push_back(frustum);
    SplitFacePoints points;
    ASSERT_TRUE(points.SetFace(cone_side(frustum)));
    const int markers = harness.undo_markers();
    EXPECT_FALSE(points.SplitFace({10, 0, 0}, {30, 0, 20})) << "the second point is off the cone";
    EXPECT_EQ(harness.undo_markers(), markers);
    EXPECT_EQ(document.bodies.back(), frustum);
    ASSERT_EQ(messages.recorder().message_boxes().size(), 1u);
    EXPECT_EQ(messages.recorder().message_boxes().front().text, "Can not split face. Please try again");

    BODY* ball = nullptr;
    ASSERT_TRUE(api_solid_sphere({0, 0, 0}, 5, ball).ok());
    ENTITY_LIST faces;
    ASSERT_TRUE(api_get_faces(ball, faces).ok());
    EXPECT_FALSE(points.SetFace(static_cast<FACE*>(faces[0])));
    EXPECT_EQ(points.GetFace(), nullptr);
    EXPECT_EQ(messages.recorder().message_boxes().size(), 2u);
    (void)api_del_entity(ball);
}

TEST(SplitFaceSettingsCorrection, StoredValuesOutOfRangeAreCorrected)
{
    struct Row {
        SplitFaceSettings stored;
        int on_curve, quadrants, bits;
        double tolerance;
    };
    const Row rows[] = {
        {{5, 2, 4, true, 0.2}, 2, 4, 5, 0.2},
        {{0, 1, 3, true, 1e-12}, 2, 4, 5, 1e-8},
        {{2, -5, 10, true, 0.5}, 2, 8, 2, 0.5},
    };
    for (const Row& row : rows) {
        const SplitFaceSettings s = corrected(row.stored);
        EXPECT_EQ(s.on_curve_count, row.on_curve);
        EXPECT_EQ(s.quadrant_count, row.quadrants);
        EXPECT_EQ(s.snap_bits, row.bits);
        EXPECT_DOUBLE_EQ(s.curved_tolerance, row.tolerance);
    }
}

}  // namespace split_face_tool_tests
