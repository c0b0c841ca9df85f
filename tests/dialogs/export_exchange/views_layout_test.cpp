// The Export Views layout: which icon may go where, the side cells'
// projections from the base view, Rotate Base and the ends of a drag.

#include "dialogs/export_exchange/views_layout.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs;
constexpr int empty = export_views::empty_icon;

void expect_direction(const SPAunit_vector& got, double x, double y, double z)
{
    EXPECT_NEAR(got.x(), x, 1e-12);
    EXPECT_NEAR(got.y(), y, 1e-12);
    EXPECT_NEAR(got.z(), z, 1e-12);
}

TEST(ViewsLayout, PlacementRules)
{
    // Rows: icons 0-5 axis, 6-9 isometric, 10-11 marks; columns: cells 0-8.
    const char* allowed[] = {
        "....X....", "....X....", "....X....", "....X....", "....X....", "....X....",
        "X.X...X.X", "X.X...X.X", "X.X...X.X", "X.X...X.X", ".X.X.X.X.", ".X.X.X.X.",
    };
    for (int icon = 0; icon < icon_count; ++icon)
        for (int cell = 0; cell < 9; ++cell)
            EXPECT_EQ(ViewsLayout::IsAllowed(cell, icon), allowed[icon][cell] == 'X') << icon << " in " << cell;
    for (int cell : {-1, 0, 4, 9, 255})
        EXPECT_TRUE(ViewsLayout::IsAllowed(cell, empty));
    for (int cell : {-1, 9, 255})
        EXPECT_FALSE(ViewsLayout::IsAllowed(cell, 2));
    EXPECT_FALSE(ViewsLayout::IsAllowed(1, 12));
}

TEST(ViewsLayout, RefusedIconsChangeNothing)
{
    ViewsLayout layout;
    EXPECT_TRUE(layout.SetCellView(4, 2));
    EXPECT_FALSE(layout.SetCellView(4, 7));  // isometric into the centre
    EXPECT_FALSE(layout.SetCellView(3, 7));  // isometric beside it
    EXPECT_TRUE(layout.SetCellView(8, 7));
    EXPECT_EQ(layout.GetCellView(4), 2);
    EXPECT_EQ(layout.GetCellView(3), empty);
    EXPECT_EQ(layout.GetCellView(8), 7);
    EXPECT_EQ(layout.GetCellView(255), empty);
}

TEST(ViewsLayout, ProjectionsOfTheTopView)
{
    // Base icon 2 looks from +z with up +y.
    struct Case {
        int cell;
        int mark;
        double dx, dy, dz;  // direction
        double ux, uy, uz;  // up
    };
    const Case cases[] = {
        {3, third_angle_mark, -1, 0, 0, 0, 1, 0}, {3, first_angle_mark, 1, 0, 0, 0, 1, 0},
        {5, third_angle_mark, 1, 0, 0, 0, 1, 0},  {5, first_angle_mark, -1, 0, 0, 0, 1, 0},
        {1, third_angle_mark, 0, 1, 0, 0, 0, -1}, {1, first_angle_mark, 0, -1, 0, 0, 0, 1},
        {7, third_angle_mark, 0, -1, 0, 0, 0, 1}, {7, first_angle_mark, 0, 1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        ViewsLayout layout;
        ASSERT_TRUE(layout.SetCellView(4, 2));
        ASSERT_TRUE(layout.SetCellView(c.cell, c.mark));
        SCOPED_TRACE("cell " + std::to_string(c.cell) + " mark " + std::to_string(c.mark));
        expect_direction(layout.cell(c.cell).direction, c.dx, c.dy, c.dz);
        expect_direction(layout.cell(c.cell).up, c.ux, c.uy, c.uz);
    }
}

TEST(ViewsLayout, SideCellsFollowTheBaseView)
{
    ViewsLayout layout;
    ASSERT_TRUE(layout.SetCellView(3, third_angle_mark));  // no base yet: nothing computed
    ASSERT_TRUE(layout.SetCellView(4, 4));                 // front: from -y, up +z
    // Third angle, left of the front view: the left side, from -x.
    expect_direction(layout.cell(3).direction, -1, 0, 0);
    expect_direction(layout.cell(3).up, 0, 0, 1);
}

TEST(ViewsLayout, RotateBaseFourTimesComesBack)
{
    ViewsLayout layout;
    EXPECT_FALSE(layout.RotateBase());  // empty base
    ASSERT_TRUE(layout.SetCellView(4, 2));
    ASSERT_TRUE(layout.SetCellView(5, third_angle_mark));
    ASSERT_TRUE(layout.RotateBase());
    expect_direction(layout.cell(4).up, -1, 0, 0);        // +y turned a quarter about +z
    expect_direction(layout.cell(5).direction, 0, 1, 0);  // the right side turned with it
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(layout.RotateBase());
    expect_direction(layout.cell(4).up, 0, 1, 0);
    expect_direction(layout.cell(4).direction, 0, 0, 1);
    expect_direction(layout.cell(5).direction, 1, 0, 0);
}

TEST(ViewsLayout, DropRules)
{
    ViewsLayout layout;
    // An axis view from a strip dropped outside the cells becomes the base.
    EXPECT_EQ(layout.Drop(4, no_cell, no_cell), no_cell);
    EXPECT_EQ(layout.GetCellView(4), 4);
    // An isometric view dropped outside is not placed anywhere.
    layout.Drop(7, no_cell, no_cell);
    EXPECT_EQ(layout.GetCellView(4), 4);
    // Into an allowed cell: placed and shown; into a refused one: ignored.
    EXPECT_EQ(layout.Drop(8, no_cell, 8), 8);
    EXPECT_EQ(layout.Drop(8, no_cell, 4), no_cell);
    EXPECT_EQ(layout.GetCellView(4), 4);
    // A click on a filled cell shows it and changes nothing.
    EXPECT_EQ(layout.Drop(8, 8, 8), 8);
    EXPECT_EQ(layout.GetCellView(8), 8);
    // A filled cell dragged out of the layout is emptied.
    EXPECT_EQ(layout.Drop(8, 8, no_cell), no_cell);
    EXPECT_EQ(layout.GetCellView(8), empty);
    // Moved from one corner to another.
    layout.SetCellView(0, 6);
    EXPECT_EQ(layout.Drop(6, 0, 2), 2);
    EXPECT_EQ(layout.GetCellView(0), empty);
    EXPECT_EQ(layout.GetCellView(2), 6);
}

}  // namespace
