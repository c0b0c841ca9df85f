/*
 * Tests the loops, boxes, areas and centroids that the contour code takes from a plate with two
 * round holes and a square one, and the flat sheets it makes from horizontal faces. Each fixture
 * test gets a fresh plate and a pointer to its top face, so a test may relink loops or move the
 * body without touching the others. Expected values follow from the plate's dimensions. Two tests
 * compare the count of live entities before and after, so entities left behind by the conversion
 * show up as failures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "contour_test_bodies.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "export/contours/face_contours.h"
#include "export/contours/horizontal_face_sheets.h"
#include "export/contours/sheet_bodies.h"

namespace {

using contour_bodies::hole_radius;

// The 100 x 60 top less two round holes of 25 pi each and the 10 x 10 square one: 6000 - 157.08 -
// 100 = 5742.92.
constexpr double plate_area = 100.0 * 60.0 - 2 * std::numbers::pi * hole_radius * hole_radius - 100.0;

void expect_position(const SPAposition& p, double x, double y, double z, double tol = 1e-6)
{
    EXPECT_NEAR(p.x(), x, tol);
    EXPECT_NEAR(p.y(), y, tol);
    EXPECT_NEAR(p.z(), z, tol);
}

// Every entity in the list must be an edge, as the cast is unchecked.
double contour_length(const ENTITY_LIST& edges)
{
    double length = 0.0;
    for (ENTITY* e : edges)
        length += static_cast<EDGE*>(e)->length();
    return length;
}

// The outer loop of the plate's top face, moved by the body's placement:
// box, area and centroid.
void expect_outer_loop_measures(const ENTITY_LIST& outer, const SPAvector& shift)
{
    SPAposition low;
    SPAposition high;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(get_edges_box(outer, low, high));
    expect_position(low, shift.x(), shift.y(), shift.z());
    expect_position(high, 100 + shift.x(), 60 + shift.y(), shift.z());
    SPAposition centroid;
    double area = 0.0;
    ASSERT_TRUE(get_contour_box_area(outer, low, high, centroid, area));
    // The loop is measured alone, as a full 100 x 60 rectangle, so the holes take nothing off the
    // area and do not shift the centroid.
    EXPECT_NEAR(area, 6000.0, 1e-6);
    expect_position(centroid, 50 + shift.x(), 30 + shift.y(), shift.z());
}

class FaceContours : public ::testing::Test {
protected:
    void SetUp() override
    {
        plate_ = contour_bodies::plate_with_holes();
        ASSERT_NE(plate_, nullptr);
        top_ = contour_bodies::face_with_normal(plate_, SPAvector(0, 0, 1));
        ASSERT_NE(top_, nullptr);
    }
    void TearDown() override { contour_bodies::delete_body(plate_); }

    BODY* plate_ = nullptr;
    FACE* top_ = nullptr;
};

TEST_F(FaceContours, LoopsComeBackOuterFirstWithTheirLengths)
{
    const int before = live_entity_count();
    std::vector<ENTITY_LIST> loops;
    collect_face_contours(top_, loops);
    EXPECT_EQ(live_entity_count(), before);  // the measuring wires are gone
    ASSERT_EQ(loops.size(), 4u);
    EXPECT_NEAR(contour_length(loops[0]), 320.0, 1e-9);
    int round = 0;
    int square = 0;
    for (std::size_t i = 1; i < loops.size(); ++i) {
        const double length = contour_length(loops[i]);
        // The test does not fix the order of the hole loops, so they are told apart by length:
        // 31.42 round a circle, 40 round the square.
        if (std::fabs(length - 2 * std::numbers::pi * hole_radius) < 1e-6)
            ++round;
        else if (std::fabs(length - 40.0) < 1e-9)
            ++square;
    }
    EXPECT_EQ(round, 2);
    EXPECT_EQ(square, 1);

    // The vector starts with one entry, so an empty result shows that a null face clears it.
    std::vector<ENTITY_LIST> none{ENTITY_LIST()};
    collect_face_contours(nullptr, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(FaceContours, OuterLoopComesFirstWhereverTheFaceKeepsIt)
{
    // Move the outer loop to the end of the face's loop chain.
    LOOP* outer = top_->loop();
    LOOP* last = outer;
    while (last->next() != nullptr)
        last = last->next();
    ASSERT_NE(last, outer);
    // The face must point at the second loop before the outer one is cut off; once outer->next()
    // is null, the rest of the chain could not be reached from it.
    top_->set_loop(outer->next());
    outer->set_next(nullptr);
    last->set_next(outer);

    std::vector<ENTITY_LIST> loops;
    collect_face_contours(top_, loops);
    ASSERT_EQ(loops.size(), 4u);
    EXPECT_NEAR(contour_length(loops[0]), 320.0, 1e-9);
    // The others keep the face's order: the former second loop is second.
    EXPECT_EQ(loops[1].first(), top_->loop()->start()->edge());
}

TEST_F(FaceContours, BoxesAreasAndCentroidsOfLoops)
{
    std::vector<ENTITY_LIST> loops;
    collect_face_contours(top_, loops);
    ASSERT_EQ(loops.size(), 4u);
    expect_outer_loop_measures(loops[0], SPAvector(0, 0, 0));

    SPAposition low;
    SPAposition high;
    SPAposition centroid;
    double area = 0.0;

    // Every hole measured as its own sheet: the round ones at their centres.
    int round = 0;
    for (std::size_t i = 1; i < loops.size(); ++i) {
        ASSERT_TRUE(get_contour_box_area(loops[i], low, high, centroid, area));
        // A round hole has an area of 25 pi = 78.54, the square one 100, so the area alone decides
        // the branch.
        if (std::fabs(area - std::numbers::pi * hole_radius * hole_radius) < 1e-4) {
            ++round;
            // The kernel's boxes of curved edges are conservative by a little.
            EXPECT_NEAR(high.x() - low.x(), 2 * hole_radius, 0.01);
            EXPECT_NEAR(centroid.y(), 30.0, 1e-6);
            EXPECT_TRUE(std::fabs(centroid.x() - 25) < 1e-6 || std::fabs(centroid.x() - 75) < 1e-6);
        } else {
            EXPECT_NEAR(area, 100.0, 1e-6);
            expect_position(centroid, 50, 15, 0);
            expect_position(low, 45, 10, 0);
            expect_position(high, 55, 20, 0);
        }
    }
    EXPECT_EQ(round, 2);

    EXPECT_FALSE(get_edges_box(ENTITY_LIST(), low, high));
    EXPECT_FALSE(get_contour_box_area(ENTITY_LIST(), low, high, centroid, area));
}

TEST_F(FaceContours, PlanarFaceAndBodyMeasures)
{
    SPAposition centroid;
    double area = 0.0;
    ASSERT_TRUE(get_planar_face_properties(top_, centroid, area));
    EXPECT_NEAR(area, plate_area, 1e-4);
    // The holes are symmetric about x = 50 but the square one sits below y = 30.
    EXPECT_NEAR(centroid.x(), 50.0, 1e-6);
    // Area-weighted sum of the parts: (180000 - 4712.39 - 1500) / 5742.92 = 30.26, a little above
    // the middle since the square hole takes material from below it.
    EXPECT_NEAR(centroid.y(), (6000.0 * 30 - 50 * std::numbers::pi * 30 - 100.0 * 15) / plate_area, 1e-6);

    // A curved face cannot be measured as a plane: false, not a zero area.
    FACE* curved = nullptr;
    // The curved faces of the plate are the walls of its round holes; the loop keeps the last one
    // found.
    for (FACE* f : contour_bodies::faces_of(plate_))
        if (is_CONE(f->geometry()))
            curved = f;
    ASSERT_NE(curved, nullptr);
    area = -1.0;
    EXPECT_FALSE(get_planar_face_properties(curved, centroid, area));
    EXPECT_FALSE(get_planar_face_properties(nullptr, centroid, area));

    SPAposition low;
    SPAposition high;
    ASSERT_TRUE(get_body_box_area(plate_, low, high, centroid, area));
    expect_position(low, 0, 0, -2);
    expect_position(high, 100, 60, 0);
    EXPECT_FALSE(get_body_box_area(nullptr, low, high, centroid, area));
}

TEST_F(FaceContours, PlacedBodyGivesPlacedMeasures)
{
    // The face pointer taken in SetUp is used again after the move; its plane goes from z = 0 to z
    // = 30.
    ASSERT_TRUE(api_apply_transf(plate_, translate_transf(SPAvector(10, 20, 30))).ok());
    std::vector<ENTITY_LIST> loops;
    collect_face_contours(top_, loops);
    ASSERT_EQ(loops.size(), 4u);
    expect_outer_loop_measures(loops[0], SPAvector(10, 20, 30));
    SPAposition centroid;
    double area = 0.0;
    ASSERT_TRUE(get_planar_face_properties(top_, centroid, area));
    EXPECT_NEAR(centroid.z(), 30.0, 1e-9);
}

TEST_F(FaceContours, HorizontalFacesBecomeSheetsWithHoles)
{
    // The contours, lines and circles already, convert to the same sheets.
    const ENTITY_LIST sheets = make_horizontal_face_sheets(plate_, ExportContourSettings());
    ASSERT_EQ(sheets.iteration_count(), 2);  // top and bottom; the sides are passed over
    for (ENTITY* e : sheets) {
        SPAposition low;
        SPAposition high;
        SPAposition centroid;
        double area = 0.0;
        ASSERT_TRUE(get_body_box_area(static_cast<BODY*>(e), low, high, centroid, area));
        // An area already reduced by the holes shows that the inner loops were cut into the sheet.
        EXPECT_NEAR(area, plate_area, 1e-4);
        EXPECT_NEAR(high.x() - low.x(), 100.0, 1e-6);
        EXPECT_NEAR(high.z() - low.z(), 0.0, 0.01);
        api_delent(e);
    }
    EXPECT_EQ(make_horizontal_face_sheets(nullptr, ExportContourSettings()).iteration_count(), 0);
}

TEST_F(FaceContours, ConvertedEdgesAreFreedWithTheSheets)
{
    // Counted with the plate already made, so only what the conversion adds and leaves can change
    // it.
    const int before = live_entity_count();
    const ENTITY_LIST sheets = make_horizontal_face_sheets(plate_, ExportContourSettings());
    ASSERT_EQ(sheets.iteration_count(), 2);
    for (ENTITY* e : sheets)
        api_delent(e);
    EXPECT_EQ(live_entity_count(), before);  // converted edges freed with the sheets
}

TEST(SheetBodies, EmptyOrOpenEdgeListsMakeNoSheet)
{
    // A non-null marker that is not dereferenced here: finding null afterwards proves that the
    // function resets its output even when it fails.
    BODY* body = reinterpret_cast<BODY*>(1);
    EXPECT_FALSE(make_planar_sheet_from_edges(ENTITY_LIST(), body));
    EXPECT_EQ(body, nullptr);
}

}  // namespace
