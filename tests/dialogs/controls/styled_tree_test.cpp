// The tree with coloured items: which items take their colour, and that the
// colour reaches the screen.

#include <gtest/gtest.h>

#include <QImage>

#include "dialogs/controls/styled_tree.h"
#include "qt_test_application.h"

namespace {

using dialogs::CStyledTreeCtrl;

// Whether any pixel of the item's row is close to colour.
bool row_shows(CStyledTreeCtrl& tree, QTreeWidgetItem* item, QColor colour)
{
    // The viewport is grabbed, not the tree, because visualItemRect answers in viewport
    // coordinates. The row can be wider than the picture, hence the check of x against the image
    // width.
    const QImage image = tree.viewport()->grab().toImage();
    const QRect row = tree.visualItemRect(item);
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right() && x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are summed, which leaves room for smoothed glyph
            // edges: against pure red, (240, 10, 10) differs by 35 and counts, (230, 10, 10) by 45
            // and does not.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <
                40)
                return true;
        }
    return false;
}

TEST(StyledTree, ColouredItemsAndTheOnesThatKeepTheTreesColours)
{
    ensure_test_application();
    CStyledTreeCtrl tree;
    tree.resize(300, 200);
    auto* plain = new QTreeWidgetItem(&tree, {"Part1"});
    // The block characters fill whole areas with the text colour, so row_shows finds pixels near
    // it that thin smoothed strokes may lack.
    auto* red = new QTreeWidgetItem(&tree, {"Flange 1 ████"});
    auto* selected = new QTreeWidgetItem(&tree, {"Fillet 2 ████"});
    auto* window_text = new QTreeWidgetItem(&tree, {"Group"});
    QFont bold = window_text->font(0);
    bold.setBold(true);
    window_text->setFont(0, bold);
    tree.SetItemColor(red, 0x000000FF);       // red in 0x00BBGGRR
    tree.SetItemColor(selected, 0x0000FF00);  // green, but selected
    tree.SetItemColor(window_text, CStyledTreeCtrl::window_text);
    selected->setSelected(true);
    tree.show();

    // An empty answer means that the item has no colour of its own to draw with and the tree's
    // usual colours hold.
    EXPECT_FALSE(tree.DrawnTextColour(plain));
    EXPECT_EQ(tree.DrawnTextColour(red), QColor(255, 0, 0));
    EXPECT_FALSE(tree.DrawnTextColour(selected));
    // window_text is a marker, not a packed colour: it resolves to the palette's text colour.
    EXPECT_EQ(tree.DrawnTextColour(window_text), tree.palette().color(QPalette::Text));
    EXPECT_TRUE(CStyledTreeCtrl::IsItemBold(window_text));
    EXPECT_FALSE(CStyledTreeCtrl::IsItemBold(plain));

    EXPECT_TRUE(row_shows(tree, red, QColor(255, 0, 0)));
    EXPECT_FALSE(row_shows(tree, plain, QColor(255, 0, 0)));
    EXPECT_FALSE(row_shows(tree, selected, QColor(0, 255, 0)));
    // The lowest byte is red: 0x56, then 0x34 green and 0x12 blue.
    EXPECT_EQ(dialogs::colour_of_packed(0x00123456), QColor(0x56, 0x34, 0x12));
}

}  // namespace
