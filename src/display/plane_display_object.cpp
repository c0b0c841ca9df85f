/*
 * Marks a face with an enlarged, lifted, translucent rectangle. SetPlane works out the final
 * corners once and stores them; Draw computes no geometry, it just tests visibility, view kind and
 * the corners, then sends one polygon under its own look. Until SetPlane has run the corners
 * coincide, and Draw skips such a rectangle.
 */
#include "display/plane_display_object.h"

#include "display/display_geometry.h"
#include "display/draw_options.h"
#include "platform/services/cursor_ids.h"
#include "platform/vm/draw/draw_interfaces.h"

namespace {
constexpr double just_below_a_tenth = 0.09999999999999998;
}

void vm_qvl_plane_display_object::SetPlane(const std::array<vm_vec3, 4>& corners, const vm_vec3& position,
                                           const vm_vec3& d1, const vm_vec3& d2, double lift, int display_kind)
{
    corners_ = corners;
    position_ = position;
    d1_ = d1;
    d2_ = d2;
    lift_ = lift;
    // A new plane ends an earlier suppression, so set_Suppressed(true) has to follow SetPlane to
    // have an effect.
    suppressed_ = false;
    set_DisplayKind(display_kind);
    // Both lengths are measured before any corner moves. Corners 0 to 1 must run along d1 and 1 to
    // 2 along d2, both unit vectors: a side from 0 to 10 gives a of about 1, and its ends move to
    // about -1 and 11.
    const double a = length(corners_[1] - corners_[0]) * just_below_a_tenth;
    const double b = length(corners_[2] - corners_[1]) * just_below_a_tenth;
    // The sign of lift counts along d1 × d2, so swapping the directions lifts to the other side.
    // Parallel directions have no normal and fall back to the default vector.
    const vm_vec3 o = unit_or(cross(d1, d2), {}) * lift;
    corners_[0] += o - d1 * a - d2 * b;
    corners_[1] += o + d1 * a - d2 * b;
    corners_[2] += o + d1 * a + d2 * b;
    corners_[3] += o - d1 * a + d2 * b;
}

bool vm_qvl_plane_display_object::OnBeginDrag(IVMInputPosition* position)
{
    vm_qvl_display_object::OnBeginDrag(position);
    // The base class does its part of the drag start, but its answer is dropped.
    return true;
}

int vm_qvl_plane_display_object::GetCursor() { return services::ids::IDC_DIMENSION; }

void vm_qvl_plane_display_object::Draw(IVMDraw3D* d, IVMDraw2D*, IVMDrawContext* context,
                                       IVMDisplayObjectFilter* filter, IVMDisplayObjectHost*)
{
    if (!d || !context || !get_Visible() || get_HiddenByUser() || suppressed_ ||
        !display_types_match(view_kind_of(filter), get_DisplayKind()))
        return;
    for (const vm_vec3& c : corners_)
        if (!is_finite(c))
            return;
    // Two adjacent sides are enough to test, since the other two sides of a rectangle have the
    // same lengths.
    if (same_point(corners_[0], corners_[1]) || same_point(corners_[1], corners_[2]))
        return;
    auto props = display::make_drawing_props(1, 1);
    auto material = display::make_material(plane_marker_color, plane_marker_opacity, 2);
    context->PushDrawingProps(props.get());
    context->PushMaterialProps(material.get());
    d->Polygon(corners_.data(), corners_.size());
    context->PopMaterialProps();
    context->PopDrawingProps();
}
