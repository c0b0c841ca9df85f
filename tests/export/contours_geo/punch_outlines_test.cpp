/*
 * Turns punch records into outlines with BuildPunchOutline and compares the lines, arcs and
 * circles, the box, the centroid and the area with values worked out by hand. The records come
 * from the shared helpers, and outline_of carries the tests where drawing is expected to succeed;
 * refusals call the builder directly to see its message. One test holds the outlines against the
 * separate point list from AddPunchOutlinePoints, so that the two cannot drift apart. The last
 * test puts its own diameter calculator into a shared slot and has to put the former one back when
 * it is done.
 */
#include "export/contours_geo/punch_outlines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "export/contours_geo/punch_outer_diameters.h"
#include "export/contours_geo/punch_outline_points.h"
#include "punch_test_records.h"

namespace {

// The expected values are flat; z plays no part in these comparisons.
struct PlanPoint {
    double x;
    double y;
};

// Compares x and y to 1e-9, and the text passed in what tells the table case and the element that
// failed.
void expect_at(const SPAposition& p, PlanPoint expected, const std::string& what)
{
    EXPECT_NEAR(p.x(), expected.x, 1e-9) << what;
    EXPECT_NEAR(p.y(), expected.y, 1e-9) << what;
}

// An element as the tests write it: kind, start, end and, for arcs and
// circles, centre and the point it runs through.
struct Expected {
    std::string kind;
    PlanPoint start;
    PlanPoint end;
    PlanPoint centre{0, 0};
    PlanPoint through{0, 0};
};

// One row of the table: the record goes in, and the elements must come out in this order, together
// with the box corners and the area.
struct OutlineCase {
    std::string what;
    GeLoopShape record;
    std::vector<Expected> elements;
    PlanPoint low;
    PlanPoint high;
    double area;
};

// EXPECT is used because ASSERT needs a function returning void. After a failure the caller
// therefore still goes on with whatever the outline holds, so callers that index elements should
// check the size first.
ContourOutline outline_of(const GeLoopShape& record, bool drawForming = true)
{
    ContourOutline outline;
    std::string message;
    EXPECT_TRUE(BuildPunchOutline(record, drawForming, outline, message)) << message;
    return outline;
}

// The angle of an open louver travels in extra1, in degrees. It sets how far the short sides lean:
// with a width of 2 and 45 degrees each side moves in by 2, so the 10 long edge faces one of 6. At
// 90 degrees and above the builder refuses.
GeLoopShape open_louver(double angle)
{
    GeLoopShape r = make_punch(ge_shape_louver_open, 0, 0, 10, 2);
    r.extra1 = angle;
    return r;
}

TEST(BuildPunchOutline, OutlinesBoxesAndAreas)
{
    // Length means different things by kind. The obround's 10 runs between its arc centres, so it
    // reaches from -7 to 7 and covers 40 + 4 pi; the emboss oval's 10 is the overall length, which
    // leaves straight sides of 6 and an area of 24 + 4 pi. The closed louver has quarter arcs with
    // the width of 2 as radius: 6 x 2 plus two quarters of pi each gives 12 + 2 pi. The open
    // louver is a trapezoid, (6 + 10) / 2 x 2 = 16.
    const std::vector<OutlineCase> cases = {
        {"circular",
         make_round(ge_shape_round, 10, 20, 8),
         {{"CIRCLE", {14, 20}, {14, 20}, {10, 20}, {6, 20}}},
         {6, 16},
         {14, 24},
         50.26548245743669},
        {"rectangle",
         make_punch(ge_shape_rectangle, 10, 20, 8, 4),
         {{"LINE", {6, 18}, {14, 18}},
          {"LINE", {14, 18}, {14, 22}},
          {"LINE", {14, 22}, {6, 22}},
          {"LINE", {6, 22}, {6, 18}}},
         {6, 18},
         {14, 22},
         32},
        {"obround",
         make_punch(ge_shape_slot, 0, 0, 10, 4),
         {{"LINE", {-5, -2}, {5, -2}},
          {"ARC", {5, -2}, {5, 2}, {5, 0}, {7, 0}},
          {"LINE", {5, 2}, {-5, 2}},
          {"ARC", {-5, 2}, {-5, -2}, {-5, 0}, {-7, 0}}},
         {-7, -2},
         {7, 2},
         52.56637061435917},
        {"polygon",
         make_polygon(4, 10, true),
         {{"LINE", {5, 0}, {0, 5}}, {"LINE", {0, 5}, {-5, 0}}, {"LINE", {-5, 0}, {0, -5}}, {"LINE", {0, -5}, {5, 0}}},
         {-5, -5},
         {5, 5},
         50},
        {"emboss oval",
         make_punch(ge_shape_emboss_oval, 0, 0, 10, 4),
         {{"LINE", {-3, -2}, {3, -2}},
          {"ARC", {3, -2}, {3, 2}, {3, 0}, {5, 0}},
          {"LINE", {3, 2}, {-3, 2}},
          {"ARC", {-3, 2}, {-3, -2}, {-3, 0}, {-5, 0}}},
         {-5, -2},
         {5, 2},
         24 + 4 * M_PI},
        {"closed louver",
         make_punch(ge_shape_louver_closed, 0, 0, 10, 2),
         {{"LINE", {-5, -1}, {5, -1}},
          {"ARC", {5, -1}, {3, 1}, {3, -1}, {3 + M_SQRT2, -1 + M_SQRT2}},
          {"LINE", {3, 1}, {-3, 1}},
          {"ARC", {-3, 1}, {-5, -1}, {-3, -1}, {-3 - M_SQRT2, -1 + M_SQRT2}}},
         {-5, -1},
         {5, 1},
         12 + 2 * M_PI},
        {"open louver",
         open_louver(45),
         {{"LINE", {-3, -1}, {3, -1}},
          {"LINE", {3, -1}, {5, 1}},
          {"LINE", {5, 1}, {-5, 1}},
          {"LINE", {-5, 1}, {-3, -1}}},
         {-5, -1},
         {5, 1},
         16},
        {"weld boss",
         make_round(ge_shape_weld_boss, 0, 0, 6),
         {{"CIRCLE", {3, 0}, {3, 0}, {0, 0}, {-3, 0}}},
         {-3, -3},
         {3, 3},
         9 * M_PI},
    };
    for (const OutlineCase& c : cases) {
        const ContourOutline outline = outline_of(c.record);
        // The loop below indexes both lists, so a differing count has to stop here. It ends the
        // whole test, and later cases are then not run.
        ASSERT_EQ(outline.elements.size(), c.elements.size()) << c.what;
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
            const ContourElement& e = outline.elements[i];
            const Expected& x = c.elements[i];
            const std::string what = c.what + " element " + std::to_string(i);
            EXPECT_EQ(e.kind, x.kind) << what;
            expect_at(e.start, x.start, what + " start");
            expect_at(e.end, x.end, what + " end");
            // A line's middle is its midpoint and its centre is not compared. For arcs and circles
            // the middle is a point on the curve, which tells which way round an arc runs; for the
            // circle it lies opposite the start, (6, 20) against (14, 20).
            if (x.kind == "LINE") {
                expect_at(e.middle, {(x.start.x + x.end.x) / 2, (x.start.y + x.end.y) / 2}, what + " middle");
            } else {
                expect_at(e.centre, x.centre, what + " centre");
                expect_at(e.middle, x.through, what + " through");
            }
        }
        expect_at(outline.boxLow, c.low, c.what + " box low");
        expect_at(outline.boxHigh, c.high, c.what + " box high");
        // The expected centroid is the record's own centre. For the open louver that differs from
        // the centre of its area, which lies about 0.083 higher, because the wider edge is on top.
        expect_at(outline.centroid, {c.record.centre.x(), c.record.centre.y()}, c.what + " centroid");
        EXPECT_NEAR(outline.area, c.area, 1e-12) << c.what;
    }
}

// The same diameter gives different polygons by the flag. Across the flats, 10 on four sides puts
// the corners at 5 / cos 45 = 5 sqrt 2 from the centre; across corners, 20 on six sides puts them
// at 10.
TEST(BuildPunchOutline, PolygonAreasAcrossCornersAndAcrossFlats)
{
    // Four sides 10 across the flats: a 10 x 10 square.
    const ContourOutline square = outline_of(make_polygon(4, 10, false));
    EXPECT_NEAR(square.area, 100, 1e-9);
    // The first corner lies on the x axis, so the square stands on a corner and its box is wider
    // than its 10 long sides.
    expect_at(square.boxLow, {-5 * M_SQRT2, -5 * M_SQRT2}, "square box");
    const ContourOutline hexagon = outline_of(make_polygon(6, 20, true));
    EXPECT_NEAR(hexagon.area, 1.5 * std::sqrt(3.0) * 100, 1e-9);
    ASSERT_EQ(hexagon.elements.size(), 6u);
    // The last side must end exactly where the first one starts, or the contour would be left
    // open.
    expect_at(hexagon.elements[5].end, {10, 0}, "hexagon closes");
}

// The unturned rectangle starts at (6, 18), which is (-4, -2) from its centre. A turn of 90
// degrees makes that (2, -4), hence (12, 16). The start is carried round with the punch and not
// chosen anew as the lowest left corner.
TEST(BuildPunchOutline, TurnedRectangleStartsAtItsTurnedCorner)
{
    const ContourOutline outline = outline_of(make_punch(ge_shape_rectangle, 10, 20, 8, 4, 90));
    ASSERT_EQ(outline.elements.size(), 4u);
    expect_at(outline.elements[0].start, {12, 16}, "start");
    expect_at(outline.elements[0].end, {12, 24}, "end");
}

TEST(BuildPunchOutline, EveryOutlinePointIsAListedPoint)
{
    // Uneven sizes, places and angles keep a wrong sign or a mixed-up axis from landing on a
    // correct point by symmetry.
    GeLoopShape records[] = {make_punch(ge_shape_rectangle, 3.3, -7.1, 8.2, 4.4, 33.3),
                             make_punch(ge_shape_slot, 12.5, 4, 10, 4, 123.4),
                             make_polygon(7, 13.1, false),
                             make_punch(ge_shape_emboss_oval, -4, 9, 11, 3, 200),
                             make_punch(ge_shape_louver_closed, 1, 1, 12, 3, 17),
                             open_louver(30)};
    // The array holds plain pointers into records, which therefore has to outlive it; nothing here
    // is freed through the array.
    GeLoopShapeArray array;
    for (GeLoopShape& r : records)
        array.push_back(&r);
    std::vector<SPAposition> points;
    // The forming switch is true here to match the default of outline_of, since both sides have to
    // cover the same punches.
    AddPunchOutlinePoints(array, true, points);
    // The two functions may round differently, so a point counts as listed within 1e-8 and not on
    // equality.
    auto listed = [&](const SPAposition& p) {
        for (const SPAposition& q : points)
            if (distance_to_point(p, q) < 1e-8)
                return true;
        return false;
    };
    for (const GeLoopShape* r : array) {
        const ContourOutline outline = outline_of(*r);
        // An empty outline would let the loop below pass without checking a point.
        ASSERT_FALSE(outline.elements.empty());
        for (const ContourElement& e : outline.elements) {
            EXPECT_TRUE(listed(e.start)) << punch_kind_text(r->shape);
            EXPECT_TRUE(listed(e.end)) << punch_kind_text(r->shape);
            // Arc centres have to be listed as well as the ends. The point an arc runs through is
            // not asked for.
            if (e.kind == "ARC") {
                EXPECT_TRUE(listed(e.centre)) << punch_kind_text(r->shape);
            }
        }
    }
}

TEST(BuildPunchOutline, FormedPunchesAreLeftOutUnlessDrawn)
{
    // A formed punch that is left out is a success with no elements, not a refusal: outline_of
    // also expects the builder to return true.
    for (int shape = ge_shape_emboss_round; shape <= ge_shape_countersink; ++shape)
        EXPECT_TRUE(outline_of(make_punch(shape, 0, 0, 10, 2), false).elements.empty()) << shape;
}

struct RefusalCase {
    GeLoopShape record;
    std::string message;
};

// A refusal returns false, leaves the outline without elements and explains itself in one
// sentence. The sentence names the record by its name where it has one, "HEX-2", and otherwise by
// the text of its kind, "Polygon".
TEST(BuildPunchOutline, UndrawablePunchesAreNamed)
{
    GeLoopShape named = make_polygon(2, 10, true);
    named.name = "HEX-2";
    const std::vector<RefusalCase> cases = {
        {make_polygon(2, 10, true), "Punch \"Polygon\" at (0, 0) cannot be drawn: a polygon needs at least 3 sides."},
        {named, "Punch \"HEX-2\" at (0, 0) cannot be drawn: a polygon needs at least 3 sides."},
        {open_louver(90),
         "Punch \"Louver Open End\" at (0, 0) cannot be drawn: a louver angle must lie below 90 degrees."},
        {open_louver(135),
         "Punch \"Louver Open End\" at (0, 0) cannot be drawn: a louver angle must lie below 90 degrees."},
    };
    for (const RefusalCase& c : cases) {
        ContourOutline outline;
        std::string message;
        EXPECT_FALSE(BuildPunchOutline(c.record, true, outline, message));
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(outline.elements.empty());
    }
    // The bad record stands second, so the check has to look beyond the first one, and the message
    // must be that of the record that failed.
    GeLoopShape good = make_round(ge_shape_round, 0, 0, 4);
    GeLoopShape bad = make_polygon(1, 10, true);
    std::string message;
    EXPECT_TRUE(CheckPunchOutlines({&good}, true, message));
    EXPECT_FALSE(CheckPunchOutlines({&good, &bad}, true, message));
    EXPECT_EQ(message, "Punch \"Polygon\" at (0, 0) cannot be drawn: a polygon needs at least 3 sides.");
}

// Some formed punches need an outer diameter that the record does not carry. It is asked of the
// PunchOuterDiameters object in the slot, and with none installed the emboss is refused.
TEST(BuildPunchOutline, OuterDiametersComeFromThePunchingCalculations)
{
    GeLoopShape emboss = make_round(ge_shape_emboss_round, 0, 0, 10);
    ContourOutline outline;
    std::string message;
    EXPECT_FALSE(BuildPunchOutline(emboss, true, outline, message));
    EXPECT_EQ(message, "Punch \"Emboss Round\" at (0, 0): the outer diameter is not available");

    // Simple answers that show which record fields arrive as which arguments: each expected size
    // below can be traced back to one of them.
    struct Calculator : PunchOuterDiameters {
        OuterDiameterAnswer dimple_circular(double, double, double depth, double) override
        {
            if (depth < 1e-8)
                return {OuterDiameterAnswer::Status::refused, 0.0};
            return {OuterDiameterAnswer::Status::computed, 14.0};
        }
        OuterDiameterAnswer anchorage(double d, double t) override
        {
            return {OuterDiameterAnswer::Status::computed, d + 2 * t};
        }
        OuterDiameterAnswer countersink(double, double second, double, double) override
        {
            return {OuterDiameterAnswer::Status::computed, second};
        }
    } calculator;
    // The slot now points at a local object, so previous has to be kept for the end of the test.
    PunchOuterDiameters* previous = NeighbourSlot<PunchOuterDiameters>::install(&calculator);
    // extra2 reaches the calculator as the depth. With 2.0 it answers 14, so the radius is 7 and
    // the area 49 pi. With 0.0 it refuses, and the outline falls back on the record's own diameter
    // of 10, area 25 pi, without failing.
    emboss.extra2 = 2.0;
    EXPECT_NEAR(outline_of(emboss).area, 49 * M_PI, 1e-12);
    emboss.extra2 = 0.0;
    EXPECT_NEAR(outline_of(emboss).area, 25 * M_PI, 1e-12);
    GeLoopShape extrusion = make_round(ge_shape_extrusion, 0, 0, 6);
    // extra3 arrives as t: 6 + 2 x 1 = 8, so the circle starts at x = 4.
    extrusion.extra3 = 1.0;
    EXPECT_NEAR(outline_of(extrusion).elements[0].start.x(), 4.0, 1e-12);
    GeLoopShape countersink = make_round(ge_shape_countersink, 0, 0, 6);
    // The inner diameter of 12 arrives as the second argument and comes back as the answer, which
    // puts the box edge at 6 and not at 3.
    countersink.innerDiameter = 12.0;
    EXPECT_NEAR(outline_of(countersink).boxHigh.x(), 6.0, 1e-12);
    // Without this, later tests would reach a calculator that no longer exists. The checks above
    // are EXPECTs, so a failed one does not skip this line.
    NeighbourSlot<PunchOuterDiameters>::install(previous);
}

}  // namespace
