// The display objects the reference dimensions are drawn by: one a
// dimension with the values it pictures, a widget a snap point, and nothing
// left once the entity ends.

#include <numbers>

#include "dimensions/entities/reference_dimension_ids.h"
#include "display/coordinate_system_display_object.h"
#include "display/reference_dimension_display_object.h"
#include "display/reference_dimension_display_object_maker.h"
#include "display_test_support.h"

using namespace display_test;

namespace {

dimensions::ReferenceDimensionPicture horizontal_picture()
{
    dimensions::ReferenceDimensionPicture p;
    p.type = dimensions::horizontal_dimension;
    p.first = SPAposition(0, 0, 0);
    p.second = SPAposition(100, 0, 0);
    p.offset_direction = SPAunit_vector(0, -1, 0);
    p.x_axis = SPAunit_vector(1, 0, 0);
    p.y_axis = SPAunit_vector(0, 1, 0);
    p.normal = SPAunit_vector(0, 0, 1);
    p.placement_offset = -20.0;
    return p;
}

// One entity is shown twice, first as a linear dimension and then as a diameter, and is afterwards
// hidden and forgotten. The maker finds the display object by its entity throughout.
TEST(ReferenceDimensionMaker, ADimensionIsDrawnAsPicturedAndLetGoWhenItEnds)
{
    fixed_options options;
    display::ReferenceDimensionDisplayObjectMaker maker;
    scoped_owner dimension;
    maker.show(dimension.get(), horizontal_picture());
    EntityDisplayObject* object = maker.object_of(dimension.get());
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->get_Visible());
    EXPECT_EQ(object->get_Entity(), dimension.get());
    auto shape = InterfacePtr<EntityDisplayObject>(object).query<IQVLReferenceDimension>();
    EXPECT_NEAR(shape->get_Shape().measured, 100.0, 1e-9);
    EXPECT_NEAR(shape->get_Offset(), -20.0, 1e-12);
    auto as_display_object = InterfacePtr<EntityDisplayObject>(object).query<IVMDisplayObject>();
    // A dimension's own object answers with the location parameter, while a snap point's widget
    // answers with the id it was given.
    EXPECT_EQ(maker.widget_id(as_display_object.get()), dimensions::parameter::location);
    double offset = 0.0;
    // A marker value: a linear dimension has just an offset as its placement, so drag_placement
    // succeeds and must leave this second output at 7.
    double t = 7.0;
    ASSERT_TRUE(maker.drag_placement(dimension.get(), offset, t));
    EXPECT_NEAR(offset, -20.0, 1e-12);
    EXPECT_EQ(t, 7.0);

    // A diameter: its leader angle and length are the placement.
    dimensions::ReferenceDimensionPicture diameter = horizontal_picture();
    diameter.type = dimensions::diameter_dimension;
    diameter.centre = SPAposition(50, 25, 0);
    diameter.radius = 5.0;
    diameter.placement_offset = std::numbers::pi / 4;
    diameter.text_parameter = 12.0;
    // Shows the same entity again. The interface fetched earlier sees the new shape, so the
    // existing object is updated and not replaced.
    maker.show(dimension.get(), diameter);
    // Twice the radius of 5, although the copied end points are still 100 apart.
    EXPECT_NEAR(shape->get_Shape().measured, 10.0, 1e-12);
    ASSERT_TRUE(maker.drag_placement(dimension.get(), offset, t));
    EXPECT_NEAR(offset, std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(t, 12.0, 1e-12);

    // Hiding keeps the object and turns it invisible; forgetting drops it from the maker. The raw
    // pointer is read after hide but not after forget.
    maker.hide(dimension.get());
    EXPECT_FALSE(object->get_Visible());
    maker.forget(dimension.get());
    EXPECT_EQ(maker.object_of(dimension.get()), nullptr);
}

// The text is taken over as it was made, next to the measured value, which is still worked out
// from the geometry: 100 for the span.
TEST(ReferenceDimensionMaker, TheObjectCarriesTheTextTheDimensionMade)
{
    fixed_options options;
    display::ReferenceDimensionDisplayObjectMaker maker;
    scoped_owner dimension;
    dimensions::ReferenceDimensionPicture picture = horizontal_picture();
    picture.display_string = "100 mm";
    maker.show(dimension.get(), picture);
    auto shape = InterfacePtr<EntityDisplayObject>(maker.object_of(dimension.get())).query<IQVLReferenceDimension>();
    EXPECT_NEAR(shape->get_Shape().measured, 100.0, 1e-9);
    EXPECT_EQ(shape->get_Shape().text, "100 mm");
    // Without an overlay string the overlay stays empty; a linear dimension gets no sign of its
    // own.
    EXPECT_EQ(shape->get_Shape().overlay, "");

    dimensions::ReferenceDimensionPicture diameter = horizontal_picture();
    diameter.type = dimensions::diameter_dimension;
    diameter.centre = SPAposition(50, 25, 0);
    diameter.radius = 5.0;
    diameter.display_string = "AbO10 mm";
    diameter.overlay_string = "Ab /";
    // The second show replaces text and overlay together, so nothing of "100 mm" remains.
    maker.show(dimension.get(), diameter);
    EXPECT_EQ(shape->get_Shape().text, "AbO10 mm");
    EXPECT_EQ(shape->get_Shape().overlay, "Ab /");
}

// A widget is looked up by entity and parameter id together, and it reports that id back both
// directly and through the maker.
TEST(ReferenceDimensionMaker, EachSnapPointHasAWidgetItsOwnerDragsWithItsId)
{
    fixed_options options;
    display::ReferenceDimensionDisplayObjectMaker maker;
    scoped_owner point;
    dimensions::ReferenceDimensionWidget w;
    w.id = dimensions::parameter::snap_point_2;
    w.shown = true;
    w.position = SPAposition(3, 4, 0);
    w.normal = SPAunit_vector(0, 0, 1);
    maker.show_widget(point.get(), w);
    EntityDisplayObject* widget = maker.widget_of(point.get(), w.id);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->get_Visible());
    EXPECT_EQ(widget->get_ParameterId(), dimensions::parameter::snap_point_2);
    // The owner handles the drag, starting from the position given in the widget data, here (3,
    // 4).
    EXPECT_EQ(widget->get_DragKind(), widget_drag_by_owner);
    const vm_vec3 at = widget->get_DragOrigin();
    EXPECT_NEAR(at.x, 3.0, 1e-12);
    EXPECT_NEAR(at.y, 4.0, 1e-12);
    auto as_display_object = InterfacePtr<EntityDisplayObject>(widget).query<IVMDisplayObject>();
    EXPECT_EQ(maker.widget_id(as_display_object.get()), dimensions::parameter::snap_point_2);
    w.shown = false;
    // Showing with the flag off hides the existing widget; the pointer obtained before still
    // reaches it.
    maker.show_widget(point.get(), w);
    EXPECT_FALSE(widget->get_Visible());
}

}  // namespace
