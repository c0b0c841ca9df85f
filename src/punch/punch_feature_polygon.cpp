/*
 * Models a regular polygon punch from a diameter, a number of edges, an inside switch and a
 * rotation. get_Extent, build_Shape and build_Outline take their points from
 * punch::polygon_vertices, so display and outline agree on the shape. The edge count is clamped
 * when it is set, loaded from the defaults or restored from a record, because it decides how many
 * points are written into fixed arrays. After a change of count, regenerate_placement rebuilds the
 * outline before it moves vertices. The setters store the accepted value and then save all four
 * values as the next punch's defaults.
 */
#include "punch/punch_feature_polygon.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_outline_builders.h"
#include "punch/punch_shape_geometry.h"

#include "sketch/sketch_plane.h"

#include <cmath>

auto punch_feature_polygon::own_fields()
{
    using P = punch_feature_polygon;
    // The field order is the order of the saved record. The hook at the end has check_Restored
    // examine the edge count once it has been read.
    return model_record<P>(record_real(&P::diameter_, "Diameter"), record_int(&P::edges_, "NumberOfEdges"),
                           record_flag(&P::inside_, "InsideDiameter"), record_real(&P::rotation_, "RotationDegrees"),
                           record_hook(nullptr, &P::check_Restored));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_polygon, "punch_feature_polygon")

namespace {

constexpr double polygon_circle_display_step = 0.2731819698773733;  // 2π/23

}  // namespace

punch_feature_polygon::punch_feature_polygon(smpart* part, std::string name) : punch_feature_ver2(part, std::move(name))
{
    load_Defaults();
}

// A record can hold a count that no setter has checked. Clamping it here matters because
// get_Extent writes one point per edge without testing the size of the caller's array.
void punch_feature_polygon::check_Restored(int /*version*/) { edges_ = punch::clamp_polygon_edges(edges_); }

void punch_feature_polygon::load_Defaults()
{
    const punch::PolygonPunchDefaults d = punch::load_polygon_punch_defaults();
    keep_value(diameter_, d.diameter);
    keep_value(edges_, punch::clamp_polygon_edges(d.edges));
    keep_value(inside_, d.inside_diameter);
    keep_value(rotation_, d.rotation_degrees);
}

void punch_feature_polygon::save_Defaults() const
{
    // The values are matched by position, so their order must follow the members of
    // PolygonPunchDefaults.
    punch::save_polygon_punch_defaults({diameter_, edges_, inside_, rotation_});
}

// A changed number of edges cannot be reached by moving vertices: the
// outline is made again with the new count first, in the frame its flat
// stands in after following its references.
regen_status punch_feature_polygon::regenerate_placement()
{
    // Without an outline or a measure origin the rebuild is skipped and place_Vertices decides the
    // result.
    if (flat_object* outline = get_OutlineFlat(); outline != nullptr && update_MeasureOrigin()) {
        if (const regen_status flat = place_OutlineFlat(); !flat.is_done() || flat.is_error())
            return flat;
        std::array<SPAposition, display_capacity> extent{};
        const int n = get_Extent(extent.data());
        // Going from 6 to 8 edges finds 6 vertices against n = 8 and rebuilds; a change of
        // diameter or rotation alone keeps the count, and place_Vertices moves the existing
        // vertices.
        if (static_cast<int>(outline_vertices().size()) != n &&
            !rebuild_punch_outline_polygon(outline, std::vector<SPAposition>(extent.begin(), extent.begin() + n)).ok())
            return {regen_status::GEOMETRY_FAILED, this};
    }
    return place_Vertices();
}

bool punch_feature_polygon::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    const int which = static_cast<int>(id);
    if (which != diameter_id && which != angle_id && which != polygon_edges_id)
        return punch_feature_ver2::set_DoubleParameter(id, value, taken, flag);
    // NaN compares false with every number, so it is caught before the clamps and answered with
    // the current value.
    if (std::isnan(value)) {
        taken = get_DoubleParameter(id);
        return true;
    }
    if (which == diameter_id) {
        taken = punch::clamp_punch_length(value);
        keep_value(diameter_, taken);
    } else if (which == angle_id) {
        taken = punch::clamp_punch_rotation_degrees(value);
        keep_value(rotation_, taken);
    } else {
        // The count can also be set as a real number; taken then returns the whole number that was
        // kept, not the one asked for.
        const int edges = punch::clamp_polygon_edges(value);
        keep_value(edges_, edges);
        taken = edges;
    }
    save_Defaults();
    return true;
}

bool punch_feature_polygon::set_IntegerParameter(ParameterId id, int value, int& taken, int flag)
{
    if (static_cast<int>(id) != polygon_edges_id)
        return punch_feature_ver2::set_IntegerParameter(id, value, taken, flag);
    taken = punch::clamp_polygon_edges(value);
    keep_value(edges_, taken);
    save_Defaults();
    return true;
}

bool punch_feature_polygon::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (static_cast<int>(id) != polygon_inside_id)
        return punch_feature_ver2::set_BooleanParameter(id, value, taken, flag);
    taken = value;
    keep_value(inside_, value);
    save_Defaults();
    return true;
}

double punch_feature_polygon::get_DoubleParameter(ParameterId id) const
{
    switch (static_cast<int>(id)) {
    case diameter_id:
        return diameter_;
    case angle_id:
        return rotation_;
    case polygon_edges_id:
        return edges_;
    default:
        return punch_feature_ver2::get_DoubleParameter(id);
    }
}

int punch_feature_polygon::get_IntegerParameter(ParameterId id) const
{
    if (static_cast<int>(id) == polygon_edges_id)
        return edges_;
    return punch_feature_ver2::get_IntegerParameter(id);
}

bool punch_feature_polygon::get_BooleanParameter(ParameterId id) const
{
    return static_cast<int>(id) == polygon_inside_id && inside_;
}

int punch_feature_polygon::get_Extent(SPAposition* positions) const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    const std::vector<SPAposition> vertices =
        punch::polygon_vertices(get_CenterPosition(), x, y, diameter_, edges_, inside_, rotation_);
    for (std::size_t i = 0; i < vertices.size(); ++i)
        positions[i] = vertices[i];
    return static_cast<int>(vertices.size());
}

bool punch_feature_polygon::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                        const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                        int& count) const
{
    const auto* plane = get_SketchPlaneEntity();
    const SPAvector lift = (plane != nullptr && !plane->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const std::vector<SPAposition> vertices =
        punch::polygon_vertices(centre, x, y, diameter_, edges_, inside_, rotation_);
    const std::size_t n = vertices.size();
    // The extra pass wraps to vertex 0 and closes the line, so a hexagon gives 7 points. Both
    // arrays need room for n + 1 points, and n must not be 0 because of the remainder.
    for (std::size_t i = 0; i <= n; ++i) {
        a[i] = vertices[i % n];
        b[i] = a[i] + lift;
    }
    count = static_cast<int>(n) + 1;
    return true;
}

void punch_feature_polygon::build_DiameterCircle(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                                 double diameter, PointArray& circle)
{
    // The circle has 24 points but 23 steps: point 23 stands at a full turn, on top of point 0,
    // which closes the line.
    for (int i = 0; i < 24; ++i) {
        const double a = i * polygon_circle_display_step;
        circle[static_cast<std::size_t>(i)] =
            centre + (std::cos(a) * diameter / 2.0) * x + (std::sin(a) * diameter / 2.0) * y;
    }
}

outcome punch_feature_polygon::build_Outline()
{
    (void)update_MeasureOrigin();
    sketch_plane* plane = get_SketchPlaneEntity();
    std::array<SPAposition, display_capacity> extent{};
    const int n = get_Extent(extent.data());
    // Only the first n entries of the array were written, so the builder gets a list cut to that
    // length.
    const std::vector<SPAposition> points(extent.begin(), extent.begin() + n);
    flat_object* made = nullptr;
    const outcome built = create_punch_outline_polygon(
        this, plane, points, plane != nullptr ? plane->get_OriginReference() : VERTEX_REFERENCE(),
        plane != nullptr ? plane->get_AxisDirectionReference() : VERTEX_REFERENCE(), 0, made);
    return adopt_Outline(built, made);
}

void punch_feature_polygon::get_Size(double& x, double& y) const
{
    // This measures the circle through the vertices, not the polygon's exact width. A vertex
    // radius of 5 gives 10 by 10 at any rotation, which is why get_SizeAtAngle can ignore its
    // angle.
    x = 2.0 * punch::polygon_vertex_radius(diameter_, edges_, inside_);
    y = x;
}

void punch_feature_polygon::get_SizeAtAngle(double /*degrees*/, double& x, double& y) const { get_Size(x, y); }

double punch_feature_polygon::get_WidgetLength() const
{
    const double option = punch::designer_widget_length();
    // The widget is held to 0.4 of the diameter so that it stays in proportion on a small punch:
    // for a diameter of 10, an option of 6 becomes 4 and an option of 3 stays.
    return option > 0.4 * diameter_ ? 0.4 * diameter_ : option;
}

std::string punch_feature_polygon::get_ParameterText(int id) const
{
    if (id == diameter_id)
        return punch::parameter_text(id, diameter_);
    return punch_feature_ver2::get_ParameterText(id);
}

void punch_feature_polygon::copy_Parameters_from(const punch_feature_polygon& other)
{
    // The values are taken over directly, with no clamp and no call to save_Defaults here, so
    // copying a punch does not by itself go through the setters.
    keep_value(diameter_, other.diameter_);
    keep_value(edges_, other.edges_);
    keep_value(inside_, other.inside_);
    keep_value(rotation_, other.rotation_);
    copy_Position_from(other);
}

bool is_punch_feature_polygon(const ENTITY* e) { return is_type<punch_feature_polygon>(e); }
