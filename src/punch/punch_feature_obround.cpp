/*
 * Draws and sizes a slot made of an X by Y rectangle with a half circle on each short side.
 * build_Shape samples the closed line for display, while build_Outline hands only the rectangle's
 * corners to the obround builder. The size queries add Y to X, because each round end reaches Y /
 * 2 beyond the rectangle.
 */
#include "punch/punch_feature_obround.h"

#include "punch/punch_outline_builders.h"
#include "punch/punch_shape_geometry.h"

#include "sketch/sketch_plane.h"

#include <cmath>
#include <numbers>
#include <utility>

KERNEL_ENTITY_DEF_RECORD(punch_feature_obround, "punch_feature_obround")

namespace {

constexpr double obround_display_step_degrees = 360.0 / 23.0;

}  // namespace

punch_feature_obround::punch_feature_obround(smpart* part, std::string name)
    : punch_feature_stretched(part, std::move(name))
{}

bool punch_feature_obround::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                        const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                        int& count) const
{
    const auto* plane = get_SketchPlaneEntity();
    const SPAvector lift = (plane != nullptr && !plane->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const double sx = get_SizeX();
    const double sy = get_SizeY();
    const double r = sy / 2.0;
    // The offset comes from the rectangle alone, so the round ends extend beyond the box that the
    // insertion point refers to.
    const punch::PlaneOffset o = punch::insertion_offset(get_InsertionPoint(), sx, sy);
    const auto local = [&](int i) -> std::pair<double, double> {
        if (i == 0 || i == 24)
            return {-sx / 2.0, -sy / 2.0};
        if (i == 12)
            return {sx / 2.0, sy / 2.0};
        // Slot 12 would fall at 82.2 degrees, so the exact corner at 90 degrees takes its place,
        // and slot 13 goes on at 97.8 degrees around the -X end. With X = 20 and Y = 5, slot 6 is
        // at -11.7 degrees, about (12.45, -0.51). The fixed slots 12 and 24 and the step belong
        // together with a display_capacity of 25.
        const int k = i - 1;
        const double angle = (-90.0 + k * obround_display_step_degrees) * std::numbers::pi / 180.0;
        const double end = i < 12 ? sx / 2.0 : -sx / 2.0;
        return {end + r * std::cos(angle), r * std::sin(angle)};
    };
    for (int i = 0; i < display_capacity; ++i) {
        const auto [u, v] = local(i);
        const auto at = static_cast<std::size_t>(i);
        a[at] = punch::place_turned(centre, x, y, get_RotationDegrees(), u + o.u, v + o.v);
        b[at] = a[at] + lift;
    }
    count = display_capacity;
    return true;
}

outcome punch_feature_obround::build_Outline()
{
    (void)update_MeasureOrigin();
    sketch_plane* plane = get_SketchPlaneEntity();
    flat_object* made = nullptr;
    const outcome built = create_punch_outline_obround(
        this, plane, corners(), plane != nullptr ? plane->get_OriginReference() : VERTEX_REFERENCE(),
        plane != nullptr ? plane->get_AxisDirectionReference() : VERTEX_REFERENCE(), made);
    return adopt_Outline(built, made);
}

void punch_feature_obround::get_Size(double& x, double& y) const
{
    x = get_SizeX() + get_SizeY();
    y = get_SizeY();
}

void punch_feature_obround::get_SizeAtAngle(double degrees, double& x, double& y) const
{
    const punch::PlaneSize s =
        punch::size_at_angle(get_SizeX() + get_SizeY(), get_SizeY(), get_RotationDegrees() + degrees);
    x = s.x;
    y = s.y;
}

bool is_punch_feature_obround(const ENTITY* e) { return is_type<punch_feature_obround>(e); }
