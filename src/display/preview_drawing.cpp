/*
 * Shared steps for drawing previews from arrays whose counts come from elsewhere. bounded cuts a
 * requested range to what the array holds, and the draw functions do nothing without a 3D drawer,
 * so callers can chain them without checks of their own. ScopedLook keeps pushes and pops of
 * material and drawing properties paired around such calls.
 */
#include "display/preview_drawing.h"

#include <algorithm>
#include <vector>

#include "display/display_geometry.h"
#include "platform/vm/draw/draw_interfaces.h"

std::span<const vm_vec3> bounded(std::span<const vm_vec3> points, long long first, long long count)
{
    const auto size = static_cast<long long>(points.size());
    // From 60 points, first 50 and count 25 give min(25, 10) = 10 points. Comparing count with
    // size - first avoids the sum first + count, which could overflow.
    if (first < 0 || count <= 0 || first >= size)
        return {};
    return points.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(std::min(count, size - first)));
}

void draw_polyline(IVMDraw3D* d, std::span<const vm_vec3> points)
{
    if (d && points.size() >= 2)
        d->Polyline(points.data(), points.size());
}

void draw_filled_quad(IVMDraw3D* d, const vm_vec3& a, const vm_vec3& b, const vm_vec3& c, const vm_vec3& e,
                      bool reverse)
{
    if (!d)
        return;
    // The normal follows the turn a, b, c, so the order of the corners decides which side it
    // faces; corners in one line give the fallback vector.
    vm_vec3 n = unit_or(cross(b - a, c - a), {});
    if (reverse)
        n = -n;
    // The quadrilateral is split along the diagonal from a to c, so the corners must be passed in
    // order around the outline.
    const vm_vec3 points[6] = {a, b, c, a, c, e};
    const vm_vec3 normals[6] = {n, n, n, n, n, n};
    d->Triangles(points, normals, 6);
}

void draw_spokes(IVMDraw3D* d, std::span<const vm_vec3> outer, std::span<const vm_vec3> inner)
{
    if (!d)
        return;
    std::vector<vm_vec3> lines;
    // Steps of 6 divide the 24 segments of a 25-point ring into four equal parts.
    for (std::size_t i : {0u, 6u, 12u, 18u})
        if (i < outer.size() && i < inner.size()) {
            lines.push_back(outer[i]);
            lines.push_back(inner[i]);
        }
    if (!lines.empty())
        d->Lines(lines.data(), lines.size());
}

ScopedLook::ScopedLook(IVMDrawContext* context, InterfacePtr<IVMMaterialProps> material,
                       InterfacePtr<IVMDrawingProps> props)
    : context_(context), material_(std::move(material)), props_(std::move(props))
{
    // The context is used without a test, so it must not be null; it must also outlive this
    // object, whose destructor uses it again.
    context_->PushMaterialProps(material_.get());
    context_->PushDrawingProps(props_.get());
}

ScopedLook::~ScopedLook()
{
    // Popped in the reverse order of the constructor's pushes.
    context_->PopDrawingProps();
    context_->PopMaterialProps();
}

ScopedLook widget_outline_look(IVMDrawContext* context, const display::DrawOptions& options, bool locked)
{
    // Returned without a copy, which the class forbids, so there is one push and one matching pop,
    // at the end of the caller's object.
    return ScopedLook(context, display::make_material(locked ? rgb_color{1.0, 1.0, 0.8} : options.widgets),
                      display::make_drawing_props(0, options.line_size));
}
