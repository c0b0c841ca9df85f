#include "punch/punch_feature_circular.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_outline_builders.h"
#include "punch/punch_shape_geometry.h"

#include "model/objects/flat_object.h"
#include "model/operations/edge_vertex_changes.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/edge.h"
#include "sketch/sketch_plane.h"

#include <cmath>

auto punch_feature_circular::own_fields()
{
    return model_record<punch_feature_circular>(record_real(&punch_feature_circular::diameter_, "Diameter"));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_circular, "punch_feature_circular")

namespace {

constexpr double punch_circle_display_step = 0.2731819698773733;  // 2π/23

}  // namespace

punch_feature_circular::punch_feature_circular(smpart* part, std::string name)
    : punch_feature_ver2(part, std::move(name))
{
    load_Defaults();
}

void punch_feature_circular::load_Defaults() { keep_value(diameter_, punch::load_round_punch_defaults().diameter); }

void punch_feature_circular::save_Defaults() const { punch::save_round_punch_defaults({diameter_}); }

regen_status punch_feature_circular::regenerate_placement()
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

bool punch_feature_circular::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    if (static_cast<int>(id) != diameter_id)
        return punch_feature_ver2::set_DoubleParameter(id, value, taken, flag);
    if (std::isnan(value)) {
        taken = diameter_;
        return true;
    }
    taken = punch::clamp_punch_length(value);
    keep_value(diameter_, taken);
    save_Defaults();
    return true;
}

double punch_feature_circular::get_DoubleParameter(ParameterId id) const
{
    if (static_cast<int>(id) == diameter_id)
        return diameter_;
    return punch_feature_ver2::get_DoubleParameter(id);
}

int punch_feature_circular::get_Extent(SPAposition* positions) const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    const SPAposition c = get_CenterPosition();
    positions[0] = c;
    positions[1] = c + (diameter_ / 2.0) * x;
    return 2;
}

bool punch_feature_circular::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                         const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                         int& count) const
{
    const auto* plane = get_SketchPlaneEntity();
    const SPAvector lift = (plane != nullptr && !plane->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const double r = diameter_ / 2.0;
    for (int i = 0; i < 24; ++i) {
        const double angle = i * punch_circle_display_step;
        const auto at = static_cast<std::size_t>(i);
        a[at] = centre + (r * std::cos(angle)) * x + (r * std::sin(angle)) * y;
        b[at] = a[at] + lift;
    }
    count = 24;
    return true;
}

outcome punch_feature_circular::build_Outline()
{
    (void)update_MeasureOrigin();
    sketch_plane* plane = get_SketchPlaneEntity();
    flat_object* made = nullptr;
    const outcome built = create_punch_outline_circle(
        this, plane, get_CenterPosition(), diameter_ / 2.0,
        plane != nullptr ? plane->get_OriginReference() : VERTEX_REFERENCE(),
        plane != nullptr ? plane->get_AxisDirectionReference() : VERTEX_REFERENCE(), 0, made);
    return adopt_Outline(built, made);
}

void punch_feature_circular::get_Size(double& x, double& y) const
{
    x = diameter_;
    y = diameter_;
}

void punch_feature_circular::get_SizeAtAngle(double /*degrees*/, double& x, double& y) const { get_Size(x, y); }

double punch_feature_circular::get_WidgetLength() const
{
    const double option = punch::designer_widget_length();
    return option > 0.4 * diameter_ ? 0.4 * diameter_ : option;
}

std::string punch_feature_circular::get_ParameterText(int id) const
{
    if (id == diameter_id)
        return punch::parameter_text(id, diameter_);
    return punch_feature_ver2::get_ParameterText(id);
}

void punch_feature_circular::copy_Parameters_from(const punch_feature_circular& other)
{
    keep_value(diameter_, other.diameter_);
    copy_Position_from(other);
}

bool is_punch_feature_circular(const ENTITY* e) { return is_type<punch_feature_circular>(e); }
