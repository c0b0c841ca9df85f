// Under a real display (xvfb-run), with the mouse: the text of a reference
// dimension placed over a sketched 100 x 60 plate is part of the dimension.
// A right click on the middle of its drawn text offers "Edit dimension", a
// double click there opens it in the Reference Dimension dialog, neither
// takes the plate's sketch behind it.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <cmath>
#include <string>

#include "options/options_holder.h"
#include "reference_dimension_window_gl.h"

namespace reference_dimension_pick_gl {

using namespace dimensions;

// The colours the test gives the dimension: its text magenta, its lines
// cyan, which nothing else of the model is drawn in.
bool is_magenta(QRgb pixel) { return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) > 180; }

class ReferenceDimensionPickGl : public shell_test::ReferenceDimensionWindowGl {
protected:
    void SetUp() override
    {
        ReferenceDimensionWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(COptionsHolder::HasGeneral());
        COptionsHolder::GetGeneral().m_rgbReferenceDimensionTextColor = {1.0, 0.0, 1.0};
        COptionsHolder::GetGeneral().m_rgbReferenceDimensionLineColor = {0.0, 1.0, 1.0};
    }

    // The horizontal dimension between the plate's front corners (0, 0) and
    // (100, 0), its line across the plate at y 30: its text lies over the
    // plate.
    reference_dimension* place_over_the_plate()
    {
        reference_dimension* made = place_dimension(on_screen(5, 0), on_screen(95, 0), on_screen(50, 30));
        if (made != nullptr)
            press_done();
        return made;
    }

    // The middle of the text as drawn: the box of its pixels near where the
    // dimension puts its text, in view pixels; empty when none is drawn.
    QPoint drawn_text_middle(const reference_dimension* d)
    {
        const DimensionShape* shape = shape_of(d);
        if (shape == nullptr)
            return {};
        const QImage picture = window_picture();
        const double scale = picture_scale(picture);
        const QPoint anchor = pixel_of(shape->text_position);
        QRect box;
        const int reach = static_cast<int>(std::lround(60 * scale));
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = static_cast<int>(std::lround(anchor.x() * scale)) + dx;
                const int y = static_cast<int>(std::lround(anchor.y() * scale)) + dy;
                if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && is_magenta(picture.pixel(x, y)))
                    box = box.united(QRect(x, y, 1, 1));
            }
        if (box.isEmpty())
            return {};
        text_box_ = QRect(static_cast<int>(box.left() / scale), static_cast<int>(box.top() / scale),
                          static_cast<int>(std::ceil(box.width() / scale)),
                          static_cast<int>(std::ceil(box.height() / scale)));
        const QPointF middle = QRectF(box).center() / scale;
        return {static_cast<int>(std::lround(middle.x())), static_cast<int>(std::lround(middle.y()))};
    }

    QRect text_box_;
};

TEST_F(ReferenceDimensionPickGl, ARightClickAndADoubleClickOnTheTextTakeTheDimensionNotThePlateBehind)
{
    reference_dimension* made = place_over_the_plate();
    ASSERT_NE(made, nullptr);
    ASSERT_NEAR(std::fabs(made->compute_Value()), 100.0, 1e-6);
    ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none);
    const QPoint text = drawn_text_middle(made);
    ASSERT_FALSE(text.isNull()) << "the text is drawn";
    EXPECT_GE(text_box_.width(), 8) << "the text \"100\" spans pixels";
    // The text stands clear of the dimension line: a hit there is the text's.
    const DimensionShape* shape = shape_of(made);
    ASSERT_NE(shape, nullptr);
    EXPECT_GT(std::abs(pixel_of(shape->t).y() - text.y()), 5);

    {
        const shell_test::MenuChoice choice("Edit dimension");
        right_click(text);
        EXPECT_TRUE(choice.found()) << "the text's menu: " << choice.items();
    }
    ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_reference_dimension);
    EXPECT_EQ(dialog().CurrentDimension(), made);
    press_done();
    ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_none);

    double_click(text);
    ASSERT_EQ(view_->tool_manager().get_ActiveToolKind(), tool_reference_dimension) << "a double click edits it";
    EXPECT_EQ(dialog().CurrentDimension(), made);
    press_done();
    app_.ExitInstance();
}

}  // namespace reference_dimension_pick_gl
