/*
 * Exercises the numbered arrays that own the punch records: filling them, joining them into one
 * sorted punch list, moving them, releasing them and collecting them from a part. Array numbers
 * count from 1 here, while a collector fills the same arrays by an index from 0. BuildPunchList
 * has to run after the records are in, as the list is put together from the arrays. For collection
 * the tests stand in for two neighbours, one that tells punch features from others and one that
 * delivers the records.
 */
#include "export/contours_geo/punch_record_sets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/part/smpart.h"
#include "punch_test_records.h"

namespace {

std::unique_ptr<GeLoopShape> new_round(double diameter, double x, double y)
{
    return std::make_unique<GeLoopShape>(make_round(ge_shape_round, x, y, diameter));
}

std::unique_ptr<GeLoopShape> new_rectangle(double length, double width, double x, double y)
{
    return std::make_unique<GeLoopShape>(make_punch(ge_shape_rectangle, x, y, length, width));
}

// The x of a centre serves as the record's label, so the tests give the records of one list
// different x values.
std::vector<double> xs(const GeLoopShapeArray& records)
{
    std::vector<double> result;
    for (const GeLoopShape* r : records)
        result.push_back(r->centre.x());
    return result;
}

// Array 1 is sorted by diameter and then x, giving 2, 0, 1. Array 3 follows and then array 6,
// although 6 was filled earlier. The record in array 13 stays out of both results. WrittenRecords
// joins the arrays in the same way but keeps the order of appending within each: 1, 2, 0.
TEST(GeoPunchRecordSets, PunchListOrdersEachArrayAndJoinsThemInArrayOrder)
{
    GeoPunchRecordSets sets;
    sets.Append(1, new_round(8, 1, 0));
    sets.Append(1, new_round(5, 2, 0));
    sets.Append(1, new_round(8, 0, 0));
    sets.Append(6, std::make_unique<GeLoopShape>(make_round(ge_shape_emboss_round, 3, 0, 4)));
    sets.Append(3, new_rectangle(10, 4, 4, 0));
    sets.Append(13, new_round(5, 99, 0));
    sets.BuildPunchList();
    EXPECT_EQ(xs(sets.PunchList()), (std::vector<double>{2, 0, 1, 4, 3}));
    EXPECT_EQ(xs(sets.WrittenRecords()), (std::vector<double>{1, 2, 0, 4, 3}));
}

// A record that breaks its array's rule no longer takes every later hit
// with it out of the file.
TEST(GeoPunchRecordSets, ARecordBreakingItsArraysRuleDropsNothing)
{
    GeoPunchRecordSets sets;
    sets.Append(2, new_rectangle(6, 6, 30, 0));
    sets.Append(2, new_rectangle(10, 4, 20, 0));
    sets.Append(2, new_rectangle(6, 6, 10, 0));
    sets.Append(2, new_rectangle(6, 6.0000005, 0, 0));
    sets.Append(1, new_round(5, 50, 0));
    sets.Append(1, std::make_unique<GeLoopShape>(make_punch(ge_shape_slot, 40, 0, 10, 4)));
    sets.Append(1, new_round(5, 45, 0));
    sets.BuildPunchList();
    // Array 1 gives its rounds, 45 and 50, and then the slot at 40. Array 2 gives its squares, 0,
    // 10 and 30, and then the 10 x 4 rectangle at 20.
    EXPECT_EQ(xs(sets.PunchList()), (std::vector<double>{45, 50, 40, 0, 10, 30, 20}));
}

TEST(GeoPunchRecordSets, TransformCarriesEveryCentre)
{
    GeoPunchRecordSets sets;
    sets.Append(1, new_round(5, 100, 50));
    // Append takes the record over and returns a plain pointer to it, which is good for as long as
    // the sets keep the record.
    GeLoopShape* rectangle = sets.Append(15, new_rectangle(10, 4, 110, 60));
    rectangle->angle = 30;
    sets.TransformPunchRecords(translate_transf(SPAvector(-100, -50, 0)));
    EXPECT_NEAR(sets.Array(1)[0]->centre.x(), 0, 1e-12);
    EXPECT_NEAR(sets.Array(1)[0]->centre.y(), 0, 1e-12);
    EXPECT_NEAR(rectangle->centre.x(), 10, 1e-12);
    EXPECT_NEAR(rectangle->centre.y(), 10, 1e-12);
    // A pure shift must leave the angle alone. Array 15 is used beside array 1 to show that the
    // higher arrays move too.
    EXPECT_EQ(rectangle->angle, 30);
}

// The punch list has to be emptied along with the arrays, or it would go on offering released
// records. The second call finds nothing left and must not free a record twice.
TEST(GeoPunchRecordSets, ReleaseEmptiesEverythingAndMayRunTwice)
{
    GeoPunchRecordSets sets;
    sets.Append(1, new_round(5, 1, 0));
    sets.Append(17, new_round(5, 1, 0));
    sets.BuildPunchList();
    sets.ReleasePunchRecords();
    sets.ReleasePunchRecords();
    for (int number = 1; number <= geo_punch_array_count; ++number)
        EXPECT_TRUE(sets.Array(number).empty()) << number;
    EXPECT_TRUE(sets.PunchList().empty());
}

// Takes a feature for a punch when its name starts with "Punch". The cast is unchecked, so it must
// be asked about features alone.
struct PunchesByName : FeatureKindsNeighbour {
    bool is_punch_feature_kind(const ENTITY* e) override
    {
        return static_cast<const feature*>(e)->get_FeatureName().rfind("Punch", 0) == 0;
    }
};

// Delivers new records and keeps no hold on them. Its indices 0 and 16 are the arrays numbered 1
// and 17 in the sets.
struct FakeCollector : PunchRecordCollector {
    bool collect(const smpart&, PunchRecordArrays& arrays, std::string&) override
    {
        arrays[0].push_back(new GeLoopShape(make_round(ge_shape_round, 7, 0, 5)));
        arrays[16].push_back(new GeLoopShape(make_polygon(6, 12, true)));
        return true;
    }
};

TEST(GeoPunchRecordSets, CollectionWaitsForTheDxfPunchCollection)
{
    PunchesByName kinds;
    ScopedNeighbour<FeatureKindsNeighbour> kinds_scope(&kinds);
    auto* part = new smpart(nullptr, 2.0, 1.0, "Bracket");
    new feature(part, "Flat 1");

    GeoPunchRecordSets sets;
    // This record is here to be cleared: collecting from a null part succeeds and leaves the
    // arrays empty.
    sets.Append(1, new_round(5, 1, 0));
    std::string message;
    EXPECT_TRUE(sets.CollectPunchRecords(nullptr, message));
    EXPECT_TRUE(sets.Array(1).empty());
    // With no punch feature in the part there is nothing to collect, so a missing collector is no
    // error. It becomes one as soon as "Punch 1" exists.
    EXPECT_TRUE(sets.CollectPunchRecords(part, message));
    EXPECT_TRUE(sets.Array(1).empty());

    new feature(part, "Punch 1");
    EXPECT_FALSE(sets.CollectPunchRecords(part, message));
    EXPECT_EQ(message, "Part \"Bracket\": the punch collection is not available");

    FakeCollector collector;
    NeighbourSlot<PunchRecordCollector>::install(&collector);
    EXPECT_TRUE(sets.CollectPunchRecords(part, message));
    // Taken out before the ASSERTs, because a failing one returns at once and would leave the slot
    // pointing at the local collector.
    NeighbourSlot<PunchRecordCollector>::install(nullptr);
    ASSERT_EQ(sets.Array(1).size(), 1u);
    ASSERT_EQ(sets.Array(17).size(), 1u);
    EXPECT_EQ(sets.Array(17)[0]->sideCount, 6);
    part->lose();
}

}  // namespace
