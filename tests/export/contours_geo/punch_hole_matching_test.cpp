/*
 * Checks how holes recognised in the geometry are reconciled with punch records that are already
 * known. MatchRecognisedHole returns true if a record in a written array, such as 1 or 5, already
 * makes the hole; records in arrays such as 13 to 17 don't count as made but can lend the hole
 * their name. A hole without a match is then filed with AddRecognisedHole, after which the next
 * hole at its centre finds it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "export/contours_geo/punch_record_sets.h"
#include "punch_test_records.h"

namespace {

// The sets own what they are given, so they get a copy. A test can go on changing its own record
// without touching the filed one.
std::unique_ptr<GeLoopShape> owned(const GeLoopShape& record) { return std::make_unique<GeLoopShape>(record); }

GeLoopShape named(GeLoopShape record, const std::string& name)
{
    record.SetName(name);
    return record;
}

GeLoopShape hexagon_at(double x, double y, double diameter, bool acrossCorners)
{
    GeLoopShape record = make_polygon(6, diameter, acrossCorners);
    record.centre = SPAposition(x, y, 0);
    return record;
}

TEST(GeoPunchRecordSetsHoles, AHoleAWrittenPunchMadeIsNotAddedAgain)
{
    GeoPunchRecordSets sets;
    sets.Append(1, owned(make_round(ge_shape_round, 10, 10, 8)));
    // Being 1e-9 off in Y is still the same hole, while 1e-5 below is another one.
    GeLoopShape hole = make_round(ge_shape_round, 10, 10.000000001, 8);
    EXPECT_TRUE(sets.MatchRecognisedHole(hole));
    GeLoopShape elsewhere = make_round(ge_shape_round, 10, 10.00001, 8);
    EXPECT_FALSE(sets.MatchRecognisedHole(elsewhere));
}

TEST(GeoPunchRecordSetsHoles, UnwrittenRecordsLendTheirNames)
{
    GeoPunchRecordSets sets;
    sets.Append(13, owned(named(make_round(ge_shape_round, 5, 5, 8), "R8")));
    // Lies at the same centre with the same size; the record appended first has to win.
    sets.Append(13, owned(named(make_round(ge_shape_round, 5, 5, 8), "second")));
    sets.Append(15, owned(named(make_punch(ge_shape_rectangle, 20, 5, 10, 4), "RECT")));
    GeLoopShape round = make_round(ge_shape_round, 5, 5, 8);
    EXPECT_FALSE(sets.MatchRecognisedHole(round));
    EXPECT_EQ(round.GetName(), "R8");
    // Length and width are swapped against the record, and the name is still expected.
    GeLoopShape rectangle = make_punch(ge_shape_rectangle, 20, 5, 4, 10);
    EXPECT_FALSE(sets.MatchRecognisedHole(rectangle));
    EXPECT_EQ(rectangle.GetName(), "RECT");
    // Place and sizes agree with RECT, but the shape doesn't, so the name stays empty.
    GeLoopShape slot = make_punch(ge_shape_slot, 20, 5, 10, 4);
    EXPECT_FALSE(sets.MatchRecognisedHole(slot));
    EXPECT_EQ(slot.GetName(), "");
}

TEST(GeoPunchRecordSetsHoles, APolygonTakesTheAcrossFlatsSizeOfItsPunch)
{
    GeoPunchRecordSets sets;
    sets.Append(17, owned(named(hexagon_at(0, 0, 17.3205081, false), "HEX")));
    GeLoopShape hole = hexagon_at(0, 0, 20, true);
    // The hole is 20 across corners, the punch 17.3205081 across flats, so they can only be
    // compared through the inner diameter. The two values differ by about 2.4e-8, which counts as
    // equal, and the hole then takes over the punch's exact size and its acrossCorners flag.
    hole.innerDiameter = 17.3205080756888;
    EXPECT_FALSE(sets.MatchRecognisedHole(hole));
    EXPECT_EQ(hole.GetName(), "HEX");
    EXPECT_FALSE(hole.acrossCorners);
    EXPECT_EQ(hole.diameter, 17.3205081);

    GeLoopShape other = hexagon_at(0, 0, 20, true);
    // Here the inner diameter is about 0.18 off, so the hole must keep its own size and flag.
    other.innerDiameter = 17.5;
    EXPECT_FALSE(sets.MatchRecognisedHole(other));
    EXPECT_TRUE(other.acrossCorners);
    EXPECT_EQ(other.diameter, 20);
}

TEST(GeoPunchRecordSetsHoles, ASquareMayComeFromAFourSidedPolygon)
{
    GeoPunchRecordSets sets;
    sets.Append(14, owned(named(make_punch(ge_shape_rectangle, 0, 0, 6, 6), "SQ")));
    sets.Append(17, owned(named(hexagon_at(0, 0, 8.5, true), "HEX")));
    GeLoopShape four = hexagon_at(0, 0, 8.5, true);
    four.sideCount = 4;
    sets.Append(17, owned(named(four, "QUAD")));
    // Within the one size tolerance the hole is square.
    GeLoopShape square = make_punch(ge_shape_rectangle, 0, 0, 6, 6.0000005);
    EXPECT_FALSE(sets.MatchRecognisedHole(square));
    // QUAD is expected ahead of the plain square SQ, and HEX at the same centre is passed over
    // because it has six sides.
    EXPECT_EQ(square.GetName(), "QUAD");

    // Only the local record moves; the QUAD filed above is a copy and stays at the origin. In
    // array 5 a four-sided polygon counts as having made the square.
    four.centre = SPAposition(30, 0, 0);
    sets.Append(5, owned(four));
    GeLoopShape punched = make_punch(ge_shape_rectangle, 30, 0, 6, 6);
    EXPECT_TRUE(sets.MatchRecognisedHole(punched));
}

struct FilingCase {
    std::string what;
    GeLoopShape hole;
    int array;
    double length;
    double width;
    double angle;
};

// A hole is turned so that its length is the larger side, and its angle is folded by half turns:
// 10 x 20 at 135 becomes 20 x 10 at 45, and a slot at 200 goes to 20. An angle just below 180 ends
// at 0. Squares go to array 2, other rectangles to 3, slots to 4 and polygons to 5.
TEST(GeoPunchRecordSetsHoles, HolesAreFiledTurnedAndFolded)
{
    const FilingCase cases[] = {
        {"rectangle 10 x 20 at 135", make_punch(ge_shape_rectangle, 0, 0, 10, 20, 135), 3, 20, 10, 45},
        {"rectangle at 180", make_punch(ge_shape_rectangle, 0, 0, 20, 10, 179.999999999), 3, 20, 10, 0},
        {"square at 270", make_punch(ge_shape_rectangle, 0, 0, 6, 6, 270), 2, 6, 6, 90},
        {"slot at 200", make_punch(ge_shape_slot, 0, 0, 20, 8, 200), 4, 20, 8, 20},
        {"polygon at 200", hexagon_at(0, 0, 20, true), 5, 0, 0, 0},
    };
    for (const FilingCase& c : cases) {
        GeoPunchRecordSets sets;
        // The returned pointer refers to the record inside the sets, so it must not be deleted or
        // kept longer than they live.
        GeLoopShape* filed = sets.AddRecognisedHole(owned(c.hole));
        ASSERT_EQ(sets.Array(c.array).size(), 1u) << c.what;
        EXPECT_EQ(sets.Array(c.array)[0], filed) << c.what;
        // The sizes and the angle in the polygon's row are only fillers and are not compared.
        if (c.hole.shape != ge_shape_polygon) {
            EXPECT_EQ(filed->length, c.length) << c.what;
            EXPECT_EQ(filed->width, c.width) << c.what;
            EXPECT_NEAR(filed->angle, c.angle, 1e-9) << c.what;
        }
    }
}

TEST(GeoPunchRecordSetsHoles, AFiledHoleIsFoundByTheNextOneAtItsCentre)
{
    GeoPunchRecordSets sets;
    GeLoopShape first = make_round(ge_shape_round, 1, 2, 8);
    EXPECT_FALSE(sets.MatchRecognisedHole(first));
    sets.AddRecognisedHole(owned(first));
    GeLoopShape again = make_round(ge_shape_round, 1, 2, 8);
    EXPECT_TRUE(sets.MatchRecognisedHole(again));
    // Carried into another frame, the records are looked up where they went.
    sets.TransformPunchRecords(translate_transf(SPAvector(-1, -2, 0)));
    GeLoopShape moved = make_round(ge_shape_round, 0, 0, 8);
    EXPECT_TRUE(sets.MatchRecognisedHole(moved));
    GeLoopShape old_place = make_round(ge_shape_round, 1, 2, 8);
    // The lookup must follow the records: the one from (1, 2) is now at (0, 0), and nothing may
    // still be found at the old place.
    EXPECT_FALSE(sets.MatchRecognisedHole(old_place));
}

}  // namespace
