#include "punch/punch_feature_round_formed.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_outline_builders.h"

#include "model/objects/flat_object.h"
#include "model/operations/edge_vertex_changes.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"

#include <array>
#include <cmath>

namespace {

constexpr double round_display_step = 0.2731819698773733;  // 2π/23
constexpr int round_display_points = 24;                    // the last on the first

}  // namespace

regen_status punch_feature_round_formed::regenerate_placement()
{
    if (!update_MeasureOrigin())
        return {regen_status::MISSING_INPUT, this};
    flat_object* outline = get_OutlineFlat();
    if (outline == nullptr)
        return {regen_status::DONE, this};
    if (const regen_status flat = place_OutlineFlat(); !flat.is_done() || flat.is_error())
        return flat;
    ENTITY_LIST edges;
    if (outline->get_Body1D() == nullptr || !api_get_edges(outline->get_Body1D(), edges).ok() || edges.count() < 1)
        return {regen_status::GEOMETRY_FAILED, this};
    std::array<SPAposition, display_capacity> extent{};
    get_Extent(extent.data());
    auto* circle = static_cast<EDGE*>(edges[0]);
    SPAposition centre, start;
    if (api_qvl_get_circle_edge(circle, centre, start).ok() && is_equal(centre, extent[0]) &&
        is_equal(start, extent[1]))
        return {regen_status::DONE, this};
    if (!api_qvl_modify_circle_edge(circle, extent[0], extent[1]).ok())
        return {regen_status::GEOMETRY_FAILED, this};
    return {regen_status::DONE, this};
}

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
    count = round_display_points;
    return true;
}

void punch_feature_round_formed::build_Circle(double diameter, const SPAposition& centre, const SPAvector& x,
                                              const SPAvector& y, const SPAvector& z, double thickness, PointArray& a,
                                              PointArray& b) const
{
    const auto* plane = get_SketchPlaneEntity();
    const SPAvector lift = (plane != nullptr && !plane->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const double r = diameter / 2.0;
    for (int i = 0; i < round_display_points; ++i) {
        const double angle = i * round_display_step;
        const auto at = static_cast<std::size_t>(i);
        a[at] = centre + (r * std::cos(angle)) * x + (r * std::sin(angle)) * y;
        b[at] = a[at] + lift;
    }
}

void punch_feature_round_formed::place_KindDimensions(double offset)
{
    if (hides_DimensionsWhileDragged() && get_OriginDragging())
        return;
    std::array<SPAposition, display_capacity> extent{};
    get_Extent(extent.data());
    const double r = outline_Diameter() / 2.0;
    const int parameter = diameter_DimensionParameter();
    SPAvector x, y, z;
    get_Axes(x, y, z);
    place_KindDimension(FeatureDimensionRows::flat_pattern_view, parameter, extent[0] - r * x, extent[0] + r * x, y, z, offset);
    get_PlacedAxes(x, y, z);
    const SPAposition centre = extent[0] * get_SketchToModelTransform();
    place_KindDimension(FeatureDimensionRows::model_view, parameter, centre - r * x, centre + r * x, y, z, offset);
}

outcome punch_feature_round_formed::build_Outline()
{
    (void)update_MeasureOrigin();
    sketch_plane* plane = get_SketchPlaneEntity();
    flat_object* made = nullptr;
    const outcome built = create_punch_outline_circle(
        this, plane, get_CenterPosition(), outline_Diameter() / 2.0,
        plane != nullptr ? plane->get_OriginReference() : VERTEX_REFERENCE(),
        plane != nullptr ? plane->get_AxisDirectionReference() : VERTEX_REFERENCE(), 0, made);
    return adopt_Outline(built, made);
}

void punch_feature_round_formed::get_Size(double& x, double& y) const
{
    x = outline_Diameter();
    y = outline_Diameter();
}

void punch_feature_round_formed::get_SizeAtAngle(double /*degrees*/, double& x, double& y) const { get_Size(x, y); }

double punch_feature_round_formed::get_WidgetLength() const
{
    const double option = punch::designer_widget_length();
    const double most = 0.4 * widget_Diameter();
    return option > most ? most : option;
}
