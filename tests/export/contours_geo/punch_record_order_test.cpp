/*
 * Checks the order in which punch records are written: hits of one tool together, the tools by
 * size, and within a tool row by row from left to right. Records creates and owns the hits of a
 * test, sorted runs SortPunchRecords on them, and the results are compared by pointer, so a copied
 * or swapped record would be noticed. SortPunchRecords stops at the first record that breaks the
 * array's rule, whereas SortPunchRecordsKeepingAll, tested last, goes on past it.
 */
#include "export/contours_geo/punch_record_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Owns the records of one test and hands out their pointers.
class Records {
public:
    // The record lives on the heap, so the pointer handed out stays good when owned_ grows. The
    // order of the calls is the source order that the sort starts from.
    GeLoopShape* add(int shape, double x, double y)
    {
        auto record = std::make_unique<GeLoopShape>();
        record->shape = shape;
        record->kind = shape;
        record->centre = SPAposition(x, y, 0.0);
        owned_.push_back(std::move(record));
        array.push_back(owned_.back().get());
        return array.back();
    }
    GeLoopShape* round(double diameter, double x, double y)
    {
        GeLoopShape* r = add(ge_shape_round, x, y);
        r->diameter = diameter;
        return r;
    }
    GeLoopShape* rectangle(double length, double width, double x, double y)
    {
        GeLoopShape* r = add(ge_shape_rectangle, x, y);
        r->length = length;
        r->width = width;
        return r;
    }
    GeLoopShapeArray array;

private:
    // Frees the records at the end of the test; the array and the sorted results merely point at
    // them.
    std::vector<std::unique_ptr<GeLoopShape>> owned_;
};

// The expected return value is passed in, because a refused sort still fills the destination and
// that content is checked too.
std::vector<GeLoopShape*> sorted(const GeLoopShapeArray& source, int rowOrder = punch_rows_bottom_first,
                                 bool expect = true)
{
    GeLoopShapeArray destination;
    EXPECT_EQ(SortPunchRecords(source, destination, SPAposition(0, 0, 0), rowOrder), expect);
    return destination;
}

// The smaller diameter goes first although d lies furthest out at (20, 20). Only then does x order
// the three hits of diameter 5.
TEST(SortPunchRecords, ToolsFirstThenRowsLeftToRight)
{
    Records r;
    GeLoopShape* a = r.round(5.0, 10.0, 0.0);
    GeLoopShape* b = r.round(5.0, 0.0, 0.0);
    GeLoopShape* c = r.round(5.0, 5.0, 0.0);
    GeLoopShape* d = r.round(3.0, 20.0, 20.0);
    EXPECT_EQ(sorted(r.array), (std::vector<GeLoopShape*>{d, b, c, a}));
}

struct ToolCase {
    double second_diameter;
    bool one_tool;
};

TEST(SortPunchRecords, SizesWithinTheToleranceAreOneTool)
{
    // A difference of 4e-7 is still the same tool, and one of 2e-6 is not. As one tool the hits go
    // by x; as two tools the smaller diameter leads, whichever side it lies on.
    for (const ToolCase t : {ToolCase{5.0000004, true}, {5.000002, false}, {4.999998, false}}) {
        Records r;
        // The larger-x hit comes first in the source: within one tool the
        // rows put it after the other.
        GeLoopShape* first = r.round(5.0, 10.0, 0.0);
        GeLoopShape* second = r.round(t.second_diameter, 0.0, 0.0);
        const auto result = sorted(r.array);
        if (t.one_tool)
            EXPECT_EQ(result, (std::vector<GeLoopShape*>{second, first}));
        else if (t.second_diameter > 5.0)
            EXPECT_EQ(result, (std::vector<GeLoopShape*>{first, second}));
        else
            EXPECT_EQ(result, (std::vector<GeLoopShape*>{second, first}));
    }
}

// The y of b is 5e-7 above that of a, which still counts as one row. With the top row first, a
// therefore stays before b: the choice turns the rows round, but not the direction within a row.
TEST(SortPunchRecords, RowOrderPicksTheFirstRow)
{
    Records r;
    GeLoopShape* a = r.round(5.0, 0.0, 0.0);
    GeLoopShape* b = r.round(5.0, 4.0, 0.0000005);
    GeLoopShape* c = r.round(5.0, 2.0, 3.0);
    EXPECT_EQ(sorted(r.array, punch_rows_bottom_first), (std::vector<GeLoopShape*>{a, b, c}));
    EXPECT_EQ(sorted(r.array, punch_rows_top_first), (std::vector<GeLoopShape*>{c, a, b}));
}

TEST(SortPunchRecords, PositionsAreMeasuredFromTheReference)
{
    Records r;
    GeLoopShape* a = r.round(5.0, 10.0, 10.0);
    GeLoopShape* b = r.round(5.0, 20.0, 0.0);
    GeLoopShape* c = r.round(5.0, 5.0, 0.0);
    GeLoopShapeArray destination;
    // Offsets from (8, 10) keep their sign: b and c lie at y = -10 and a at 0, so a comes last. By
    // plain distance in y, a would have come first.
    ASSERT_TRUE(SortPunchRecords(r.array, destination, SPAposition(8.0, 10.0, 0.0), punch_rows_bottom_first));
    EXPECT_EQ(destination, (std::vector<GeLoopShape*>{c, b, a}));
}

TEST(SortPunchRecords, PolygonsAcrossCornersComeFirst)
{
    Records r;
    std::vector<GeLoopShape*> set, clear;
    // The x values fall from 40 to 10 while each hit is put at the front of its group, so both
    // groups end up in rising x: 20, 40 for the set ones and 10, 30 for the clear ones. The flag
    // outweighs the place, or the hit at 10 would lead.
    for (int i = 0; i < 4; ++i) {
        GeLoopShape* p = r.add(ge_shape_polygon, 10.0 * (4 - i), 0.0);
        p->sideCount = 6;
        p->diameter = 12.0;
        p->acrossCorners = i % 2 == 0;
        (p->acrossCorners ? set : clear).insert((p->acrossCorners ? set : clear).begin(), p);
    }
    std::vector<GeLoopShape*> expected = set;
    expected.insert(expected.end(), clear.begin(), clear.end());
    EXPECT_EQ(sorted(r.array), expected);
}

// The depth in extra2 is compared before extraFlag, and within one depth the set flag goes first.
// The x values of 30, 10, 20 and 0 in the expected order show that place does not decide between
// tools.
TEST(SortPunchRecords, EmbossToolsSplitByDepthThenPopDown)
{
    Records r;
    GeLoopShape* deep_clear = r.add(ge_shape_emboss_round, 0.0, 0.0);
    deep_clear->extra2 = 3.0;
    GeLoopShape* shallow_clear = r.add(ge_shape_emboss_round, 10.0, 0.0);
    shallow_clear->extra2 = 1.0;
    GeLoopShape* deep_set = r.add(ge_shape_emboss_round, 20.0, 0.0);
    deep_set->extra2 = 3.0;
    deep_set->extraFlag = true;
    GeLoopShape* shallow_set = r.add(ge_shape_emboss_round, 30.0, 0.0);
    shallow_set->extra2 = 1.0;
    shallow_set->extraFlag = true;
    EXPECT_EQ(sorted(r.array), (std::vector<GeLoopShape*>{shallow_set, shallow_clear, deep_set, deep_clear}));
}

// With tool and place equal the source order has to survive, so the sort must be a stable one.
TEST(SortPunchRecords, HitsAtOnePlaceKeepTheirOrder)
{
    Records r;
    GeLoopShape* a = r.round(5.0, 3.0, 3.0);
    GeLoopShape* b = r.round(5.0, 3.0, 3.0);
    EXPECT_EQ(sorted(r.array), (std::vector<GeLoopShape*>{a, b}));
}

// By exact comparison b, with the length 10.0, would come before c, with 10.0000004. Within the
// tolerance they are one tool, so x decides and c leads. The angle of 10 makes a another tool,
// which follows.
TEST(SortPunchRecords, NearKeysOfSeveralKeysStillFormOneTool)
{
    Records r;
    GeLoopShape* a = r.rectangle(10.0000004, 4.0, 0.0, 0.0);
    a->angle = 10.0;
    GeLoopShape* b = r.rectangle(10.0, 4.0, 20.0, 0.0);
    GeLoopShape* c = r.rectangle(10.0000004, 4.0, 10.0, 0.0);
    EXPECT_EQ(sorted(r.array), (std::vector<GeLoopShape*>{c, b, a}));
}

// An empty source is refused as well. When a record breaks the rule, the destination keeps the
// ones before it in source order, unsorted: a at x = 10 stays before b at x = 0, and the round
// after the rectangle is gone. A rectangle with unequal sides breaks the rule of an array that
// began with a square.
TEST(SortPunchRecords, RefusalsKeepTheValidPrefix)
{
    {
        Records r;
        EXPECT_TRUE(sorted(r.array, punch_rows_bottom_first, false).empty());
    }
    {
        Records r;
        GeLoopShape* a = r.round(5.0, 10.0, 0.0);
        GeLoopShape* b = r.round(5.0, 0.0, 0.0);
        r.rectangle(5.0, 5.0, 0.0, 0.0);
        r.round(5.0, 0.0, 0.0);
        EXPECT_EQ(sorted(r.array, punch_rows_bottom_first, false), (std::vector<GeLoopShape*>{a, b}));
    }
    {
        Records r;
        GeLoopShape* square = r.rectangle(6.0, 6.0, 0.0, 0.0);
        r.rectangle(10.0, 4.0, 0.0, 0.0);
        EXPECT_EQ(sorted(r.array, punch_rows_bottom_first, false), (std::vector<GeLoopShape*>{square}));
    }
    {
        Records r;
        r.add(ge_shape_none, 0.0, 0.0);
        EXPECT_TRUE(sorted(r.array, punch_rows_bottom_first, false).empty());
    }
}

// Records that cannot share an array's rule are sorted in groups of their own, one after the
// other: the squares, the 10 x 4 rectangles, then the stray. Sides of 6 and 6.0000005 still count
// as a square, so that hit joins the first group and leads it by its x.
TEST(SortPunchRecordsKeepingAll, NoRecordIsDropped)
{
    Records r;
    GeLoopShape* square_far = r.rectangle(6.0, 6.0, 30.0, 0.0);
    GeLoopShape* long_one = r.rectangle(10.0, 4.0, 0.0, 0.0);
    GeLoopShape* square_near = r.rectangle(6.0, 6.0000005, 0.0, 0.0);
    GeLoopShape* stray = r.add(ge_shape_none, 0.0, 0.0);
    GeLoopShape* long_two = r.rectangle(10.0, 4.0, 5.0, 0.0);
    GeLoopShapeArray destination;
    SortPunchRecordsKeepingAll(r.array, destination, SPAposition(0, 0, 0), punch_rows_bottom_first);
    EXPECT_EQ(destination, (std::vector<GeLoopShape*>{square_near, square_far, long_one, long_two, stray}));
}

}  // namespace
