// The drag handle: drawing, hit tests within tolerance, length and position
// drags with their undo events.

#include <cmath>

#include "display/coordinate_system_display_object.h"
#include "display/owner_sources.h"
#include "model/design/feature.h"
#include "display_test_support.h"
#include "platform/vm/math/spa_convert.h"

using namespace display_test;

namespace {

// Drives one coordinate system widget through several interfaces of the same object: the drag
// frame and size through IQVLWidget, hit tests and drags through EntityDisplayObject, drawing
// through IVMDisplayObject. The entity set on the widget receives a drag's result as a parameter
// change, so the tests read the outcome back from small owners that store what they are given.
// Entity, visibility and drag frame are set before a drag begins. The entity is taken off again
// before its owner is lost.
constexpr int length_id = 11;
constexpr int position_id = 12;

class widget_owner : public owner_entity {
public:
    vm_vec3 position;
    // Makes the transformed setter fail without touching the position or the taken value, until
    // the plain setter clears it.
    bool refuse = false;
    SPAposition get_PositionParameter(ParameterId) const override { return vm_to_position(position); }
    bool set_PositionParameterTransformed(ParameterId, const SPAposition& p, SPAposition& taken, int, int) override
    {
        if (refuse)
            return false;
        position = vm_from_spa(p);
        taken = p;
        return true;
    }
    // Clears the refusal first, so writing back the start position succeeds even after the
    // transformed setter has refused. Both setters store through the same code.
    bool set_PositionParameter(ParameterId id, const SPAposition& p, SPAposition& taken, int a, int b) override
    {
        refuse = false;
        return set_PositionParameterTransformed(id, p, taken, a, b);
    }
};

class Widget : public ::testing::Test {
protected:
    void SetUp() override
    {
        entity->set_Entity(owner);
        entity->set_Visible(true);
        widget->set_Size(10);
        // Origin, direction and scale: the line runs from the origin along x, and with size 10 its
        // marker lies at (10, 0, 0). A scale of 1 makes one model unit of pointer travel one unit
        // of the value.
        widget->SetDragFrame({0, 0, 0}, {1, 0, 0}, 1.0, length_id, widget_drag_length, 3);
    }
    void TearDown() override
    {
        // The widget outlives this function, so it must let go of the owner before the owner is
        // lost.
        entity->set_Entity(nullptr);
        owner->lose();
    }
    fixed_options options;
    widget_owner* owner = new widget_owner;
    InterfacePtr<IQVLWidget> widget = create<IQVLWidget>(CLSID_qvl_coordinate_system);
    InterfacePtr<EntityDisplayObject> entity = widget.query<EntityDisplayObject>();
    InterfacePtr<IVMDisplayObject> object = widget.query<IVMDisplayObject>();
    InterfacePtr<vm_view> view = test_view();
};

TEST(WidgetConstruction, EntersNoListUntilMadeVisible)
{
    fixed_options options;
    one_document document;
    auto widget = create<IQVLWidget>(CLSID_qvl_coordinate_system);
    EXPECT_EQ(document.list->get_Count(), 0u);
    EXPECT_TRUE(widget->is_Suspended()) << "no drag frame yet";
    EXPECT_DOUBLE_EQ(widget->get_Size(), 0.4 * options.values.punch_diameter);
}

TEST_F(Widget, DrawsItsLineAndMarkerUnlessSuspended)
{
    const auto p = draw(object.get(), model_filter().get());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].kind, vm_primitive_kind::lines);
    EXPECT_EQ(p[1].points[0], (vm_vec3{10, 0, 0}));
    // A scale of zero suspends the widget, so neither line nor marker is drawn.
    widget->SetDragFrame({0, 0, 0}, {1, 0, 0}, 0.0, length_id, widget_drag_length, 3);
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    // Without a direction there is no line to draw, but the marker at the origin stays.
    widget->SetDragFrame({0, 0, 0}, {0, 0, 0}, 1.0, length_id, widget_drag_length, 3);
    const auto marker_only = draw(object.get(), model_filter().get());
    ASSERT_EQ(marker_only.size(), 1u);
    EXPECT_EQ(marker_only[0].kind, vm_primitive_kind::points);
}

// A pointer position in model units with the expected result of the hit test there.
struct widget_hit {
    double x, y;
    bool hit;
    double distance;  // pixels; negative: not checked
};

class WidgetHits : public Widget, public ::testing::WithParamInterface<widget_hit> {};

TEST_P(WidgetHits, OnlyWithinTheTolerance)
{
    // Ten pixels per unit; tolerance 5 pixels.
    double distance = -1;
    const widget_hit c = GetParam();
    EXPECT_EQ(entity->HitTest(at_model(view.get(), c.x, c.y).get(), view, 3, 5, distance), c.hit) << c.x << ", " << c.y;
    if (c.distance >= 0) {
        EXPECT_NEAR(distance, c.distance, 1e-6);
    }
}

// At ten pixels per unit, (10, 0.2) is 2 pixels from the marker and (5, 0.3) is 3 pixels from the
// line. The point (10.6, 0) lies 0.6 units past the end, so 6 pixels away and just outside the
// tolerance. The misses with 20 and 6 show that the distance is reported even when nothing is hit.
INSTANTIATE_TEST_SUITE_P(Pointer, WidgetHits,
                         ::testing::Values(widget_hit{10, 0.2, true, 2}, widget_hit{5, 0.3, true, 3},
                                           widget_hit{5, 2, false, 20}, widget_hit{40, 40, false, -1},
                                           widget_hit{10.6, 0, false, 6}));

TEST_F(Widget, LengthDragAgainstTheDirectionDecreasesTheValue)
{
    owner->values[length_id] = 20;
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 5, 0).get()));
    // From x = 5 to x = 2 is -3 along the direction, so 20 becomes 17. The 3 units in y are across
    // the direction and add nothing.
    EXPECT_TRUE(entity->OnDrag(at_model(view.get(), 2, 3).get()));
    EXPECT_NEAR(owner->values[length_id], 17, 1e-9);
    EXPECT_TRUE(entity->OnEndDrag(at_model(view.get(), 2, 3).get()));
    EXPECT_FALSE(static_cast<vm_qvl_coordinate_system_display_object*>(object.get())->is_dragging());
}

TEST_F(Widget, PositionDragWithOrthoMovesAlongOneAxis)
{
    widget->SetDragFrame({0, 0, 0}, {0, 0, 1}, 1.0, position_id, widget_drag_position, 3);
    widget->set_OrthoConstraint(true, {1, 0, 0});
    owner->position = {0, 0, 0};
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 0, 0).get()));
    // With Ctrl held the pointer at (6, 2) moves the position along x alone, and its y part is
    // dropped.
    entity->OnDrag(at_model(view.get(), 6, 2, vm_modifier_control).get());
    expect_near(owner->position, {6, 0, 0});
    // The same pointer position without Ctrl gives y = 2, so the result follows the modifiers of
    // the current call and not those of the call before.
    entity->OnDrag(at_model(view.get(), 6, 2).get());
    expect_near(owner->position, {6, 2, 0});  // without Ctrl or Ortho both axes move
    owner->refuse = true;
    entity->OnEndDrag(at_model(view.get(), 6, 2).get());
    expect_near(owner->position, {0, 0, 0});  // a refused end restores the start
}

}  // namespace

namespace {
TEST_F(Widget, ANonFiniteFrameSuspendsTheWidget)
{
    // One bad coordinate of the origin is enough, although direction and scale are valid.
    widget->SetDragFrame({std::nan(""), 0, 0}, {1, 0, 0}, 1.0, length_id, widget_drag_length, 3);
    EXPECT_TRUE(widget->is_Suspended());
    EXPECT_TRUE(draw(object.get(), model_filter().get()).empty());
    double distance = 0;
    EXPECT_FALSE(entity->HitTest(at_model(view.get(), 0, 0).get(), view, 3, 5, distance));
}
}  // namespace

namespace {
// An attribute with one real value, as the fillet corner data owns widgets.
class value_attrib : public attrib_qvl {
public:
    using attrib_qvl::attrib_qvl;
    double value = 0;
    double get_DoubleParameter(ParameterId) const override { return value; }
    // Stores the value unchanged and reports the same value as taken, so the drag sees no rounding
    // or limit.
    bool set_DoubleParameter(ParameterId, double v, double& taken, int) override
    {
        value = taken = v;
        return true;
    }
};

TEST(WidgetOfAnAttribute, LengthDragChangesTheAttributesValue)
{
    fixed_options options;
    auto* carrier = new owner_entity;
    auto* attribute = new value_attrib(carrier);
    attribute->value = 4;
    auto widget = create<IQVLWidget>(CLSID_qvl_coordinate_system);
    auto entity = widget.query<EntityDisplayObject>();
    entity->set_Entity(attribute);
    entity->set_Visible(true);
    widget->set_Size(10);
    // The scale of 2 turns the pointer's 1.5 units of travel into 3 units of the value.
    widget->SetDragFrame({0, 0, 0}, {1, 0, 0}, 2.0, length_id, widget_drag_length, 3);
    auto view = test_view();
    ASSERT_TRUE(entity->OnBeginDrag(at_model(view.get(), 5, 0).get()));
    EXPECT_TRUE(entity->OnDrag(at_model(view.get(), 6.5, 0).get()));
    EXPECT_NEAR(attribute->value, 7, 1e-9) << "4 + 1.5 · 2";
    EXPECT_TRUE(entity->OnEndDrag(at_model(view.get(), 6.5, 0).get()));
    entity->set_Entity(nullptr);
    carrier->lose();
}
}  // namespace

namespace {
// Builds the label from the parameter id, so the drawn text shows which id the widget passed on.
class labelled_feature : public feature, public display::ParameterLabelSource {
public:
    bool parameter_label(int id, vm_vec3& at, std::string& text) const override
    {
        at = {1, 2, 3};
        text = "L = " + std::to_string(id);
        return true;
    }
};

TEST(WidgetOfAFeature, LabelsTheValueWhileDragged)
{
    fixed_options options;
    auto* owner = new labelled_feature;
    auto widget = create<IQVLWidget>(CLSID_qvl_coordinate_system);
    auto entity = widget.query<EntityDisplayObject>();
    auto object = widget.query<IVMDisplayObject>();
    entity->set_Entity(owner);
    entity->set_Visible(true);
    widget->SetDragFrame({0, 0, 0}, {1, 0, 0}, 1.0, 9, widget_drag_by_owner, 3);
    EXPECT_EQ(count_of(draw(object.get(), model_filter().get()), vm_primitive_kind::text), 0u);
    // A drag by the owner begins and ends here without a pointer event.
    entity->OnBeginDrag(nullptr);
    const auto dragged = draw(object.get(), model_filter().get());
    ASSERT_EQ(count_of(dragged, vm_primitive_kind::text), 1u);
    // The label is the last primitive drawn, which is why it is looked for at the back and the
    // highlighted widget at the front.
    EXPECT_EQ(dragged.back().text, "L = 9");
    EXPECT_EQ(dragged.back().look.color, options.values.dimension_text);
    EXPECT_EQ(dragged.front().look.color, options.values.highlight) << "a dragged widget is highlighted";
    entity->OnEndDrag(nullptr);
    EXPECT_EQ(count_of(draw(object.get(), model_filter().get()), vm_primitive_kind::text), 0u);
    entity->set_Entity(nullptr);
    owner->lose();
}
}  // namespace
