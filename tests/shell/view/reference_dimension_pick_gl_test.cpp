// Under a real display (xvfb-run), with the mouse: the text of a reference
// dimension placed over a sketched 100 x 60 plate is part of the dimension.
// A right click on the middle of its drawn text offers "Edit dimension", a
// double click there opens it in the Reference Dimension dialog, neither
// takes the plate's sketch behind it. A dimension highlighted (while
// "Delete dimension" asks) draws its end points' widgets highlighted too.
// A radius end dragged over another arc shows at that arc's centre, where
// it lands.

#include <gtest/gtest.h>

#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QToolButton>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dimensions/entities/reference_dimension_point.h"
#include "model/objects/part_regeneration.h"
#include "options/options_holder.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/transform.h"
#include "sketch/sketch_feature.h"
#include "reference_dimension_window_gl.h"

namespace reference_dimension_pick_gl {

using namespace dimensions;

class ReferenceDimensionPickGl : public shell_test::ReferenceDimensionWindowGl {
protected:
    void SetUp() override
    {
        ReferenceDimensionWindowGl::SetUp();
        if (HasFatalFailure())
            return;
        // The dimension's text magenta and its lines cyan, which nothing
        // else of the model is drawn in.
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

    // The middle of the text as drawn, in view pixels; null when none is
    // drawn.
    QPoint drawn_text_middle(const reference_dimension* d)
    {
        const DimensionShape* shape = shape_of(d);
        if (shape == nullptr)
            return {};
        text_box_ = drawn_text_box(shape->text_position, shell_test::is_magenta);
        return text_box_.isEmpty() ? QPoint{} : text_box_.center();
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

// The widgets' colour the test gives them: pure blue.
bool is_blue(QRgb pixel) { return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 60; }

// Runs `seen` once the next message box is up, then answers it with `answer`.
class WhileBoxIsUp {
public:
    WhileBoxIsUp(std::function<void()> seen, QMessageBox::StandardButton answer)
        : seen_(std::move(seen)), answer_(answer)
    {
        looking_.setInterval(5);
        QObject::connect(&looking_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            looking_.stop();
            text_ = box->text().toStdString();
            seen_();
            if (QAbstractButton* button = box->button(answer_))
                button->click();
            else
                box->reject();
        });
        looking_.start();
    }
    const std::string& text() const { return text_; }

private:
    std::function<void()> seen_;
    QMessageBox::StandardButton answer_;
    QTimer looking_;
    std::string text_;
};

TEST_F(ReferenceDimensionPickGl, AHighlightedDimensionDrawsItsEndPointWidgetsHighlighted)
{
    COptionsHolder::GetGeneral().m_rgbReferenceDimensionPointsColor = {0.0, 0.0, 1.0};
    reference_dimension* made = place_vertical_dimension();
    ASSERT_NE(made, nullptr);
    press_done();
    // The ends' widgets shown, as "Start and end point" shows them.
    ASSERT_TRUE(api_run([&] { made->set_DisplayConfiguration(made->get_DisplayConfiguration() | 3); }).ok());
    made->update_display();
    test_support::settle_events();
    const std::array<EntityDisplayObject*, 2> widgets{maker_->widget_of(made->get_StartPoint(), parameter::snap_point_1),
                                                      maker_->widget_of(made->get_EndPoint(), parameter::snap_point_1)};
    const auto blue_at_widgets = [&] {
        const QImage picture = window_picture();
        const double scale = picture_scale(picture);
        int blue = 0;
        for (EntityDisplayObject* widget : widgets) {
            const QPoint at = pixel_of(widget->get_DragOrigin());
            for (int dy = -6; dy <= 6; ++dy)
                for (int dx = -6; dx <= 6; ++dx) {
                    const int x = static_cast<int>(std::lround(at.x() * scale)) + dx;
                    const int y = static_cast<int>(std::lround(at.y() * scale)) + dy;
                    if (x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && is_blue(picture.pixel(x, y)))
                        ++blue;
                }
        }
        return blue;
    };
    for (EntityDisplayObject* widget : widgets) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->get_Visible());
    }
    EXPECT_GT(blue_at_widgets(), 0) << "the widgets drawn in their colour";

    // "Delete dimension" highlights the dimension while it asks.
    int blue_while_asked = -1;
    bool lit_while_asked = false;
    const WhileBoxIsUp asked(
        [&] {
            lit_while_asked = made->get_Highlighted() && widgets[0]->get_Highlighted() && widgets[1]->get_Highlighted();
            blue_while_asked = blue_at_widgets();
        },
        QMessageBox::No);
    {
        const shell_test::MenuChoice choice("Delete dimension");
        right_click(line_middle_of(made));
        ASSERT_TRUE(choice.found()) << choice.items();
    }
    EXPECT_EQ(asked.text(), "Delete dimension.");
    EXPECT_TRUE(lit_while_asked) << "the dimension and both widgets highlighted";
    EXPECT_EQ(blue_while_asked, 0) << "no widget left in its plain colour";
    // Answered No: the dimension stays, drawn plain again.
    EXPECT_FALSE(made->is_lost());
    EXPECT_FALSE(widgets[0]->get_Highlighted());
    EXPECT_GT(blue_at_widgets(), 0);
    app_.ExitInstance();
}

// The arc edges of the part's bodies at the top face (z 2): centre and
// middle point, in the model.
struct TopArc {
    SPAposition centre;
    SPAposition middle;
};

std::vector<TopArc> top_arcs(smpart* part)
{
    std::vector<TopArc> arcs;
    for (ENTITY* e : part->get_Bodies3D()) {
        auto* body = dynamic_cast<BODY*>(e);
        ENTITY_LIST edges;
        if (body == nullptr || !api_get_edges(body, edges).ok())
            continue;
        const SPAtransf placed = body->transform() != nullptr ? body->transform()->transform() : SPAtransf();
        for (ENTITY* edge_entity : edges) {
            auto* edge = static_cast<EDGE*>(edge_entity);
            if (!is_ELLIPSE(edge->geometry()))
                continue;
            const SPAposition middle = edge->mid_pos() * placed;
            if (std::fabs(middle.z() - 2.0) < 1e-6)
                arcs.push_back({static_cast<const ELLIPSE*>(edge->geometry())->centre() * placed, middle});
        }
    }
    return arcs;
}

TEST_F(ReferenceDimensionPickGl, ARadiusEndDraggedOverAnotherArcShowsAtItsCentreBeforeTheDrop)
{
    // The plate's right and left sides made half circles of radius 30.
    ASSERT_NO_FATAL_FAILURE(round_plate_sides({1, 3}));
    const std::vector<TopArc> arcs = top_arcs(root_->get_FirstSMPart());
    ASSERT_EQ(arcs.size(), 2u);
    const TopArc& right = arcs[0].centre.x() > arcs[1].centre.x() ? arcs[0] : arcs[1];
    const TopArc& left = arcs[0].centre.x() > arcs[1].centre.x() ? arcs[1] : arcs[0];
    ASSERT_GT((right.centre - left.centre).len(), 50.0);

    // A radius dimension on the right arc, with the tool's clicks.
    ASSERT_NO_FATAL_FAILURE(start_tool());
    ASSERT_NO_FATAL_FAILURE(click_control<QToolButton>("type_3"));
    click(on_screen(right.middle));
    click(on_screen(right.centre.x() + 45, right.centre.y() + 45));
    auto* manager = dynamic_cast<reference_dimension_manager*>(root_->get_ReferenceDimensionManager());
    ASSERT_NE(manager, nullptr);
    reference_dimension* made = manager->get_LastReferenceDimension();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->get_Type(), radius_dimension);
    ASSERT_NEAR(made->compute_Value(), 30.0, 1e-6);
    press_done();
    ASSERT_TRUE(api_run([&] { made->set_DisplayConfiguration(made->get_DisplayConfiguration() | 1); }).ok());
    made->update_display();
    test_support::settle_events();
    reference_dimension_point* end = made->get_StartPoint();
    EntityDisplayObject* widget = maker_->widget_of(end, parameter::snap_point_1);
    ASSERT_NE(widget, nullptr);
    EXPECT_NEAR((end->get_Position(1) - right.centre).len(), 0.0, 1e-6);

    // Where the widget shows on the last move of a drag, before the drop.
    const auto shown_before_drop_at = [&](const QPoint& to) {
        SPAposition shown;
        drag_widget(end, parameter::snap_point_1, to, [&] {
            const vm_vec3 at = widget->get_DragOrigin();
            shown = SPAposition(at.x, at.y, at.z);
        });
        return shown;
    };
    // Onto the middle of the plate's straight front side, which a radius
    // end does not take: it shows back on its own centre, where it stays.
    const SPAposition over_side = shown_before_drop_at(on_screen(50, 0));
    EXPECT_NEAR((over_side - right.centre).len(), 0.0, 1e-6) << "shown where it lands, not on the side";
    EXPECT_NEAR((end->get_Position(1) - right.centre).len(), 0.0, 1e-6) << "stayed";
    // Onto the left arc's middle: it shows on that arc's centre, and lands
    // there.
    const SPAposition over_arc = shown_before_drop_at(on_screen(left.middle));
    EXPECT_NEAR((over_arc - left.centre).len(), 0.0, 1e-6) << "shown where it lands";
    EXPECT_NEAR((end->get_Position(1) - left.centre).len(), 0.0, 1e-6) << "landed on the centre";
    EXPECT_NEAR(made->compute_Value(), 30.0, 1e-6);
    app_.ExitInstance();
}

}  // namespace reference_dimension_pick_gl
