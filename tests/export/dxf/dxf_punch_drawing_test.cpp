// The punch drawing: every record drawn, numbered at its centre and listed
// under the same number, read back from the records written.

#include "export/dxf/dxf_punch_drawing.h"
#include "options/option_values.h"

#include "dxf_entity_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace export_dxf;
using dxf_test::entity_records;
using dxf_test::EntityRecord;
using dxf_test::of_type;

ExportDxfSettings drawing_defaults()
{
    ExportDxfSettings s;
    s.set_defaults(options::units_millimeters);
    return s;
}

// Tests fill records through add and round, change writer.settings where needed and call draw,
// which may be called repeatedly on the same records.
struct PunchDrawingTest : ::testing::Test {
    PunchDrawingTest() : writer(drawing_defaults(), options::units_millimeters, 2) {}

    GeLoopShape& add(int array, int shape, double x, double y)
    {
        auto r = std::make_unique<GeLoopShape>();
        r->shape = shape;
        // The kind follows from the shape: 1 for a rectangle, 2 for a slot and 0 for the rest.
        r->kind = shape == ge_shape_rectangle ? 1 : shape == ge_shape_slot ? 2 : 0;
        r->recognised = true;
        r->centre = SPAposition(x, y, 0);
        // The record now belongs to records, and the reference lets a test set sizes or turn it
        // between two draws. It must not be used after ReleasePunchRecords.
        return *records.Append(array, std::move(r));
    }
    GeLoopShape& round(double x, double y, double d)
    {
        GeLoopShape& r = add(1, ge_shape_round, x, y);
        r.diameter = d;
        return r;
    }
    std::vector<EntityRecord> draw(PunchDrawingSwitches switches = {})
    {
        DxfPunchDrawing drawing(writer, 2, 1, switches);
        const std::string out = drawing.WritePunches(records, SPAposition(0, 0, 0), SPAposition(300, 100, 0), 100.0);
        // The drawing ends with this function, so its order and table state are copied out for the
        // checks. The entries of order are pointers, so the records have to stay alive while they
        // are read.
        order = drawing.order;
        table = drawing.table;
        return entity_records(out);
    }
    static std::vector<EntityRecord> on_layer(const std::vector<EntityRecord>& all, const std::string& type,
                                              const std::string& layer)
    {
        std::vector<EntityRecord> out;
        for (const EntityRecord& r : of_type(all, type))
            if (r.value("  8") == layer)
                out.push_back(r);
        return out;
    }

    DxfR12Writer writer;
    GeoPunchRecordSets records;
    GeLoopShapeArray order;
    PunchTableState table;
};

// The punches are added out of order on purpose. Rounds come before the rectangle, the smaller
// diameter first, then the higher y, then the smaller x: (10, 40) precedes (20, 40), and (30, 10)
// follows although it was added first.
TEST_F(PunchDrawingTest, NumbersFollowKindsThenToolsThenRowsFromTheTopAndMatchTheTableRows)
{
    round(30, 10, 8);
    round(10, 10, 5);
    round(10, 40, 8);
    round(20, 40, 8);
    GeLoopShape& rect = add(3, ge_shape_rectangle, 60, 50);
    rect.length = 20, rect.width = 10;
    const auto all = draw();
    ASSERT_EQ(order.size(), 5u);
    // Diameter 5 first; the diameter-8 row at y 40 before the one at y 10.
    const double want[5][2] = {{10, 10}, {10, 40}, {20, 40}, {30, 10}, {60, 50}};
    // The numbers at the punches and the table's texts share this layer. The five numbers are
    // written first, so index n belongs to punch n + 1.
    const auto numbers = on_layer(all, "TEXT", "KV_DIMENSION");
    for (int n = 0; n < 5; ++n) {
        EXPECT_NEAR(order[static_cast<std::size_t>(n)]->centre.x(), want[n][0], 1e-12);
        EXPECT_NEAR(order[static_cast<std::size_t>(n)]->centre.y(), want[n][1], 1e-12);
        const EntityRecord& number = numbers[static_cast<std::size_t>(n)];
        EXPECT_EQ(number.value("  1"), std::to_string(n + 1));
        EXPECT_NEAR(number.number(" 10"), want[n][0], 1e-12);
        EXPECT_NEAR(number.number(" 20"), want[n][1], 1e-12);
        // Code 72 with value 4 is the DXF alignment "middle", centred both ways on the given
        // point.
        EXPECT_EQ(number.value(" 72"), "     4") << "numbers centred on their punch";
    }
    // The table's rows carry the same numbers with the punches' places.
    std::vector<std::string> texts;
    for (const EntityRecord& t : numbers)
        texts.push_back(t.value("  1"));
    const auto row_of = [&](const std::string& number, const std::string& x, const std::string& y) {
        // The search starts at 5 to pass over the numbers at the punches. A table row gives its
        // number, x and y one after the other, so three neighbouring texts identify it.
        for (std::size_t i = 5; i + 2 < texts.size(); ++i)
            if (texts[i] == number && texts[i + 1] == x && texts[i + 2] == y)
                return true;
        return false;
    };
    EXPECT_TRUE(row_of("1", "10", "10"));
    EXPECT_TRUE(row_of("4", "30", "10"));
    EXPECT_TRUE(row_of("5", "60", "50"));
    EXPECT_TRUE(table.written);
    const auto circles = on_layer(all, "CIRCLE", "KV_CONTOUR");
    ASSERT_EQ(circles.size(), 4u);
    // The circles follow the numbering too: the first is the punch of diameter 5, with radius 2.5.
    EXPECT_NEAR(circles[0].number(" 40"), 2.5, 1e-12);
}

TEST_F(PunchDrawingTest, AHexagonReachesItsCornersAcrossFlatsOrAcrossCorners)
{
    for (bool across_corners : {false, true}) {
        // The hexagon of the previous pass is removed, otherwise the second pass would find twelve
        // lines.
        records.ReleasePunchRecords();
        GeLoopShape& hexagon = add(5, ge_shape_polygon, 0, 0);
        hexagon.diameter = 10, hexagon.sideCount = 6, hexagon.acrossCorners = across_corners;
        const auto lines = on_layer(draw(), "LINE", "KV_CONTOUR");
        ASSERT_EQ(lines.size(), 6u);
        // The centre is the origin, so the distance of a line's start is that of a corner. Across
        // corners it is 10 / 2 = 5; across flats 5 is the distance to a side, and the corner lies
        // at 5 / cos 30 degrees, about 5.774.
        for (const EntityRecord& l : lines)
            EXPECT_NEAR(std::hypot(l.number(" 10"), l.number(" 20")), across_corners ? 5.0 : 5.0 / std::cos(M_PI / 6),
                        1e-9);
    }
}

TEST_F(PunchDrawingTest, TheAngleColumnComesWithATurnThatIsNoHalfTurn)
{
    GeLoopShape& rect = add(3, ge_shape_rectangle, 50, 50);
    rect.length = 20, rect.width = 10, rect.angle = 180;
    // Each call draws afresh, so a change made to a record through its reference takes effect in
    // the next count.
    auto titles = [&] {
        int angle_titles = 0;
        for (const EntityRecord& t : of_type(draw(), "TEXT"))
            angle_titles += t.value("  1") == "Angle";
        return angle_titles;
    };
    // A rectangle turned by 180 degrees looks the same, so its angle needs no column; at 90
    // degrees it does.
    EXPECT_EQ(titles(), 0);
    rect.angle = 90;
    EXPECT_EQ(titles(), 1);
    // A louver turns the table only when its outline is drawn.
    rect.angle = 0;
    GeLoopShape& louver = add(8, ge_shape_louver_closed, 20, 20);
    louver.length = 30, louver.width = 6, louver.angle = 45;
    EXPECT_EQ(titles(), 1);
    auto without_outlines = [&] {
        int angle_titles = 0;
        // The second switch is the one for the outlines of formed punches. With it off, the
        // louver's 45 degrees no longer bring the column.
        for (const EntityRecord& t : of_type(draw({true, false, true}), "TEXT"))
            angle_titles += t.value("  1") == "Angle";
        return angle_titles;
    };
    EXPECT_EQ(without_outlines(), 0);
}

TEST_F(PunchDrawingTest, FormedPunchesWithoutMarkAndOutlineKeepOnlyTheirNumberAndRow)
{
    GeLoopShape& ball = add(10, ge_shape_weld_boss, 20, 20);
    ball.diameter = 6;
    GeLoopShape& none = add(5, ge_shape_polygon, 40, 20);
    // A polygon without sides has no outline to draw, but it still takes a number.
    none.sideCount = 0, none.diameter = 5;
    add(1, 11, 60, 20);  // a kind of its own: numbered and listed, not drawn
    const auto all = draw({false, false, true});
    EXPECT_TRUE(on_layer(all, "LINE", "KV_CONTOUR").empty());
    EXPECT_TRUE(on_layer(all, "CIRCLE", "KV_CONTOUR").empty());
    int numbers = 0;
    for (const EntityRecord& t : of_type(all, "TEXT"))
        numbers += t.value(" 72") == "     4" && (t.value("  1") == "1" || t.value("  1") == "2" || t.value("  1") == "3");
    EXPECT_EQ(numbers, 3);
    EXPECT_EQ(order.size(), 3u);

    // With its mark the ball imprint gets a centre cross on the contour layer.
    const auto marked = draw({true, false, true});
    int centre_lines = 0;
    // The line type's code is looked up without the padding that the layer code has.
    for (const EntityRecord& l : on_layer(marked, "LINE", "KV_CONTOUR"))
        centre_lines += l.value("6") == "CENTER";
    // Two lines make one cross; the polygon without sides and the shape 11 get none.
    EXPECT_EQ(centre_lines, 2);
}

TEST_F(PunchDrawingTest, NothingForBoundingBoxOnlyOrNoRecords)
{
    // Without records not even the table's header is written.
    EXPECT_TRUE(draw().empty());
    EXPECT_FALSE(table.written);
    round(10, 10, 5);
    writer.settings.m_blnIncludeBoundingBox = true;
    writer.settings.m_blnBoundingBoxOnly = true;
    // A punch is present now, so the empty result comes from the bounding box settings.
    EXPECT_TRUE(draw().empty());
    writer.settings.m_blnBoundingBoxOnly = false;
    writer.settings.m_blnIncludePunchTable = false;
    // The circle is drawn again, which shows that the outline does not depend on the table.
    const auto all = draw();
    EXPECT_EQ(of_type(all, "CIRCLE").size(), 1u);
    EXPECT_TRUE(of_type(all, "TEXT").empty()) << "numbers only with the table";
}

}  // namespace
