/*
 * Builds the straight-edged shape of the stretched punches in two forms: a pair of closed point
 * loops for display and an outline in the sketch plane. Both take their corners from the same
 * stretched corner order, so vertex numbering agrees between them.
 */
#include "punch/punch_feature_rectangular.h"

#include "punch/punch_outline_builders.h"
#include "punch/punch_shape_geometry.h"

#include "sketch/sketch_plane.h"

KERNEL_ENTITY_DEF_RECORD(punch_feature_rectangular, "punch_feature_rectangular")

punch_feature_rectangular::punch_feature_rectangular(smpart* part, std::string name)
    : punch_feature_stretched(part, std::move(name))
{}

bool punch_feature_rectangular::build_Shape(const SPAposition& centre, const SPAvector& x, const SPAvector& y,
                                            const SPAvector& z, double thickness, PointArray& a, PointArray& b,
                                            int& count) const
{
    const auto* plane = get_SketchPlaneEntity();
    // The second loop lies one thickness from the first: against z on a front-side plane or with
    // no plane at all, along z otherwise.
    const SPAvector lift = (plane != nullptr && !plane->get_FrontSide() ? 1.0 : -1.0) * thickness * z;
    const std::array<SPAposition, 4> c =
        punch::stretched_corners(centre, x, y, get_SizeX(), get_SizeY(), get_RotationDegrees(), get_InsertionPoint());
    // i % 4 brings index 4 back to corner 0, which closes the loop.
    for (std::size_t i = 0; i < 5; ++i) {
        a[i] = c[i % 4];
        b[i] = a[i] + lift;
    }
    count = 5;
    return true;
}

outcome punch_feature_rectangular::build_Outline()
{
    (void)update_MeasureOrigin();
    sketch_plane* plane = get_SketchPlaneEntity();
    flat_object* made = nullptr;
    const outcome built = create_punch_outline_rectangle(
        this, plane, corners(), plane != nullptr ? plane->get_OriginReference() : VERTEX_REFERENCE(),
        plane != nullptr ? plane->get_AxisDirectionReference() : VERTEX_REFERENCE(), made);
    return adopt_Outline(built, made);
}

bool is_punch_feature_rectangular(const ENTITY* e) { return is_type<punch_feature_rectangular>(e); }
