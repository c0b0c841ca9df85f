/*
 * Models a louver punch with a trapezoid outline: an edge of full Size X at +Y, and one at -Y that
 * both ends shorten by an inset derived from the end angle. get_Extent places eight points,
 * listed_corners picks the four that regenerate_placement and build_Outline use, and build_Shape
 * draws the same trapezoid in a frame passed in by its caller. regenerate_alignment hangs the
 * formed tool body from the same sizes, insertion point and rotation. set_DoubleParameter limits
 * sizes and angle against each other, and accepted angle, depth and direction changes go out
 * through save_Defaults.
 */
#include "punch/punch_feature_louver_2.h"

#include "punch/punch_designer_options.h"
#include "punch/punch_formed_parameters.h"
#include "punch/punch_outline_builders.h"
#include "punch/punch_shape_geometry.h"
#include "punch/stretched_form_placement.h"

#include "platform/kernel/math/tolerances.h"
#include "sketch/sketch_plane.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The saved record holds the fields in this order, so swapping two of them would read a stored
// angle back as a depth.
auto punch_feature_louver_2::own_fields()
{
    using P = punch_feature_louver_2;
    return model_record<P>(record_real(&P::angle_, "AngleDegrees"), record_real(&P::depth_, "Depth"),
                           record_flag(&P::pop_down_, "PopDown"));
}

KERNEL_ENTITY_DEF_RECORD(punch_feature_louver_2, "punch_feature_louver_2")

namespace {

constexpr double radians_per_degree = std::numbers::pi / 180.0;

}  // namespace

// During construction the virtual call to load_Defaults resolves to this class and replaces the 6,
// 2 and true of the member initializers.
punch_feature_louver_2::punch_feature_louver_2(smpart* part, std::string name)
    : punch_feature_stretched(part, std::move(name))
{
    // A new punch starts with the values the last punch of its kind was given.
    load_Defaults();
}

void punch_feature_louver_2::load_Defaults()
{
    const punch::StretchedFormedDefaults values = punch::load_louver_2_defaults();
    set_StretchedValues(values.size_x, values.size_y, values.rotation_degrees, values.insertion_point);
    keep_value(angle_, values.angle_degrees);
    keep_value(depth_, values.depth);
    keep_value(pop_down_, values.pop_down);
}

void punch_feature_louver_2::save_Defaults() const
{
    punch::save_louver_2_defaults({.size_x = get_SizeX(),
                                   .size_y = get_SizeY(),
                                   .rotation_degrees = get_RotationDegrees(),
                                   .insertion_point = get_InsertionPoint(),
                                   .depth = depth_,
                                   .pop_down = pop_down_,
                                   .angle_degrees = angle_});
}

// For Y = 5 and 6 degrees this is 5 · 0.1051 = 0.526, so an X of 20 leaves a -Y edge of about
// 18.95. A negative angle gives a negative inset and makes the -Y edge the longer one.
double punch_feature_louver_2::get_EndInset() const { return get_SizeY() * std::tan(angle_ * radians_per_degree); }

SPAposition punch_feature_louver_2::place_local(double u, double v) const
{
    SPAvector x, y, z;
    get_Axes(x, y, z);
    const punch::PlaneOffset o = punch::insertion_offset(get_InsertionPoint(), get_SizeX(), get_SizeY());
    return punch::place_turned(get_CenterPosition(), x, y, get_RotationDegrees(), u + o.u, v + o.v);
}

// The caller's array must have room for eight points. Other methods pick points by index, so the
// order of the table has to stay as it is.
int punch_feature_louver_2::get_Extent(SPAposition* positions) const
{
    const double hx = get_SizeX() / 2.0;
    const double hy = get_SizeY() / 2.0;
    const double t = get_EndInset();
    const double local[8][2] = {{-hx, -hy},    {hx, -hy},    {hx, hy},    {-hx, hy},
                                {-hx + t, -hy}, {hx - t, -hy}, {hx - t, hy}, {-hx + t, hy}};
    for (int i = 0; i < 8; ++i)
        positions[i] = place_local(local[i][0], local[i][1]);
    return 8;
}

std::array<SPAposition, 4> punch_feature_louver_2::listed_corners() const
{
    std::array<SPAposition, display_capacity> extent{};
    get_Extent(extent.data());
    return {extent[4], extent[5], extent[2], extent[3]};
}

regen_status punch_feature_louver_2::regenerate_placement()
{
    if (!update_MeasureOrigin())
        return {regen_status::MISSING_INPUT, this};
    return place_Corners(listed_corners());
}

punch::PunchToolValues punch_feature_louver_2::get_ToolValues() const
{
    return {get_SizeX(), get_SizeY(), angle_, depth_};
}

regen_status punch_feature_louver_2::regenerate_alignment()
{
    // The tool's body is centred and unturned: the insertion offset first,
    // then the rotation, as the outline is placed.
    const punch::PunchToolValues values = get_ToolValues();
    return place_FormedBody(
        punch::PunchToolKind::louver_2, values, pop_down_,
        punch::stretched_form_placement(get_InsertionPoint(), get_SizeX(), get_SizeY(), get_RotationDegrees()));
}

bool punch_feature_louver_2::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                         const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                         int& count) const
{
    if (is_equal(x.len(), 0.0) || is_equal(y.len(), 0.0) || is_equal(z.len(), 0.0))
        return false;
    const auto* plane = get_SketchPlaneEntity();
    // The points in b lie one thickness away from those in a. On the plane's front side, or
    // without a plane, a thickness of 2 gives -2 · z; on the back side it gives +2 · z.
    const SPAvector lift = (plane != nullptr && !plane->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const double hx = get_SizeX() / 2.0;
    const double hy = get_SizeY() / 2.0;
    const double t = get_EndInset();
    const punch::PlaneOffset o = punch::insertion_offset(get_InsertionPoint(), get_SizeX(), get_SizeY());
    // The corners run in the order of listed_corners, and the fifth point repeats the first to
    // close the line.
    const double local[5][2] = {{-hx + t, -hy}, {hx - t, -hy}, {hx, hy}, {-hx, hy}, {-hx + t, -hy}};
    for (std::size_t i = 0; i < 5; ++i) {
        a[i] = punch::place_turned(centre, x, y, get_RotationDegrees(), local[i][0] + o.u, local[i][1] + o.v);
        b[i] = a[i] + lift;
    }
    count = 5;
    return true;
}

outcome punch_feature_louver_2::build_Outline()
{
    (void)update_MeasureOrigin();
    sketch_plane* plane = get_SketchPlaneEntity();
    flat_object* made = nullptr;
    const outcome built = create_punch_outline_rectangle(
        this, plane, listed_corners(), plane != nullptr ? plane->get_OriginReference() : VERTEX_REFERENCE(),
        plane != nullptr ? plane->get_AxisDirectionReference() : VERTEX_REFERENCE(), made);
    return adopt_Outline(built, made);
}

bool punch_feature_louver_2::set_DoubleParameter(ParameterId id, double value, double& taken, int flag)
{
    const int which = static_cast<int>(id);
    if (which != size_x_id && which != size_y_id && which != punch::stretched_depth_id &&
        which != punch::louver_2_angle_id)
        return punch_feature_stretched::set_DoubleParameter(id, value, taken, flag);
    // A NaN leaves the stored value and the saved defaults alone and hands back the current value.
    if (std::isnan(value)) {
        taken = get_DoubleParameter(id);
        return true;
    }
    // Size limits use the angle in force now and the angle limit uses the present sizes, so the
    // order in which a caller sets them can change what is accepted.
    const double tan_a = std::tan(angle_ * radians_per_degree);
    switch (which) {
    case size_x_id:
        // The -Y edge must keep some length: with Y = 5 and 6 degrees, X is held to at least about
        // 1.0511.
        taken = angle_ > 0.0 ? std::max(value, 2.0 * get_SizeY() * tan_a + 0.0001) : std::max(value, 0.0001);
        break;
    case size_y_id:
        taken = std::max(value, 0.0001);
        // This is the same limit solved for Y: X = 20 and 6 degrees allow about 95.14. The
        // tolerance test keeps a nearly zero tangent out of the division.
        if (angle_ > 0.0 && !is_equal(angle_, 0.0))
            taken = std::min(taken, (get_SizeX() / 2.0 - 0.00005) / tan_a);
        break;
    case punch::stretched_depth_id:
        taken = std::max(value, get_SMPart() != nullptr ? get_Thickness() : 0.0001);
        break;
    default: {
        // For X = 20 and Y = 5 the highest angle is atan(9.9999 / 5), about 63.4 degrees. A Y of 0
        // cannot be divided by, so it permits no positive angle.
        const double highest = is_equal(get_SizeY(), 0.0)
                                   ? 0.0
                                   : std::atan((get_SizeX() / 2.0 - 0.0001) / get_SizeY()) * 57.29577951308232;
        taken = std::min(std::max(value, -85.0), highest);
        keep_value(angle_, taken);
        save_Defaults();
        return true;
    }
    }
    if (which == punch::stretched_depth_id) {
        keep_value(depth_, taken);
        save_Defaults();
        return true;
    }
    double stored = taken;
    return punch_feature_stretched::set_DoubleParameter(id, taken, stored, flag);
}

bool punch_feature_louver_2::set_BooleanParameter(ParameterId id, bool value, bool& taken, int flag)
{
    if (static_cast<int>(id) != punch::pop_down_id)
        return punch_feature_stretched::set_BooleanParameter(id, value, taken, flag);
    keep_value(pop_down_, value);
    save_Defaults();
    taken = value;
    return true;
}

double punch_feature_louver_2::get_DoubleParameter(ParameterId id) const
{
    switch (static_cast<int>(id)) {
    case punch::stretched_depth_id: return depth_;
    case punch::louver_2_angle_id: return angle_;
    default: return punch_feature_stretched::get_DoubleParameter(id);
    }
}

bool punch_feature_louver_2::get_BooleanParameter(ParameterId id) const
{
    return static_cast<int>(id) == punch::pop_down_id && pop_down_;
}

std::string punch_feature_louver_2::get_ParameterText(int id) const
{
    if (id == punch::louver_2_angle_id)
        return punch::parameter_text(id, angle_);
    return punch_feature_stretched::get_ParameterText(id);
}

void punch_feature_louver_2::copy_KindParameters_from(const punch_feature_louver_2& other)
{
    // The fields are copied as they are, without the limits that set_DoubleParameter applies.
    keep_value(depth_, other.depth_);
    keep_value(angle_, other.angle_);
    keep_value(pop_down_, other.pop_down_);
    copy_Parameters_from(other);
}

bool is_punch_feature_louver_2(const ENTITY* e) { return is_type<punch_feature_louver_2>(e); }

void punch_feature_louver_2::place_KindDimensions(double offset)
{
    place_SizeDimensions(offset, 3, 2, 3, 4, true);
    for (const DimensionFrame& f : dimension_Frames()) {
        const SPAposition& corner = f.extent[2];
        // Both legs start at the +X corner of the long edge, one along the rectangle's side and
        // one along the slanted end. For Y = 5 and an inset of 0.526 they enclose 6 degrees.
        place_KindAngle(f.view_type, punch::louver_2_angle_id, {corner, f.extent[1]}, {corner, f.extent[5]}, corner,
                        -f.y, -f.z, offset);
    }
}
