/*
 * Supplies the geometry common to punches with a circular outline. Two diameters are at work, both
 * answered by the derived kind. The outline diameter drives the built outline, the display circle,
 * the reported size and the dimension, while the outer diameter sets the extent point used when
 * regeneration refits the outline.
 */
#include "punch/punch_feature_round_formed.h"

#include "punch/punch_designer_options.h"

#include <array>

regen_status punch_feature_round_formed::regenerate_placement() { return place_OutlineCircle(); }

regen_status punch_feature_round_formed::regenerate_alignment()
{
    const punch::PunchToolValues values = get_ToolValues();
    return place_FormedBody(static_cast<punch::PunchToolKind>(get_ToolKind()), values, get_PopDown(), SPAtransf());
}

int punch_feature_round_formed::get_Extent(SPAposition* positions) const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    const SPAposition c = get_CenterPosition();
    double outer = 0.0;
    // Falling back to the outline diameter keeps point 1 on a real circle for a kind without an
    // outer diameter.
    if (!outer_Diameter(get_Thickness(), outer))
        outer = outline_Diameter();
    positions[0] = c;
    positions[1] = c + (outer / 2.0) * x;
    return 2;
}

bool punch_feature_round_formed::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                             const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                             int& count) const
{
    build_Circle(outline_Diameter(), centre, x, y, z, thickness, a, b);
    count = circle_display_points;
    return true;
}

void punch_feature_round_formed::place_KindDimensions(double offset)
{
    if (hides_DimensionsWhileDragged() && get_OriginDragging())
        return;
    // Only extent[0] is read below, so an override of get_Extent must keep the centre first.
    std::array<SPAposition, display_capacity> extent{};
    get_Extent(extent.data());
    const double r = outline_Diameter() / 2.0;
    const int parameter = diameter_DimensionParameter();
    SPAvector x, y, z;
    get_Axes(x, y, z);
    place_KindDimension(FeatureDimensionRows::flat_pattern_view, parameter, extent[0] - r * x, extent[0] + r * x, y, z, offset);
    get_PlacedAxes(x, y, z);
    // Only the centre goes through the transform; the radius is laid off afterwards along the
    // placed axes.
    const SPAposition centre = extent[0] * get_SketchToModelTransform();
    place_KindDimension(FeatureDimensionRows::model_view, parameter, centre - r * x, centre + r * x, y, z, offset);
}

outcome punch_feature_round_formed::build_Outline() { return build_OutlineCircle(outline_Diameter()); }

void punch_feature_round_formed::get_Size(double& x, double& y) const
{
    x = outline_Diameter();
    y = outline_Diameter();
}

void punch_feature_round_formed::get_SizeAtAngle(double /*degrees*/, double& x, double& y) const { get_Size(x, y); }

double punch_feature_round_formed::get_WidgetLength() const
{
    const double option = punch::designer_widget_length();
    // With a widget diameter of 5 the limit is 2, so an option of 3 gives 2 and an option of 1
    // stays 1.
    const double most = 0.4 * widget_Diameter();
    return option > most ? most : option;
}
