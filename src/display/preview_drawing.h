#pragma once

// Drawing steps the preview objects share: owner arrays drawn only as far
// as they reach, filled quadrilaterals with their normals, and the wheel
// marker of punches and sketch vertices.

#include <span>

#include "display/draw_options.h"
#include "platform/vm/math/vec3.h"

struct IVMDraw3D;
struct IVMDrawContext;

// Pushes a material and drawing properties onto a context for its lifetime
// (either may be missing: a failed creation draws in the context's look).
class ScopedLook {
public:
    ScopedLook(IVMDrawContext* context, InterfacePtr<IVMMaterialProps> material, InterfacePtr<IVMDrawingProps> props);
    ~ScopedLook();
    ScopedLook(const ScopedLook&) = delete;
    ScopedLook& operator=(const ScopedLook&) = delete;

private:
    IVMDrawContext* context_;
    InterfacePtr<IVMMaterialProps> material_;
    InterfacePtr<IVMDrawingProps> props_;
};

// The look of chamfer and fillet previews: the widget colour in lines of the
// line size, pale yellow while the owner keeps the object locked.
ScopedLook widget_outline_look(IVMDrawContext* context, const display::DrawOptions& options, bool locked);

// The points first … first + count − 1 of points, cut to what the array
// holds (empty for a negative or out-of-range start).
std::span<const vm_vec3> bounded(std::span<const vm_vec3> points, long long first, long long count);

// An open polyline through the points (nothing for fewer than two).
void draw_polyline(IVMDraw3D* d, std::span<const vm_vec3> points);

// A filled quadrilateral as two triangles, with the normal of its first
// three corners (reversed on request) at every vertex.
void draw_filled_quad(IVMDraw3D* d, const vm_vec3& a, const vm_vec3& b, const vm_vec3& c, const vm_vec3& e,
                      bool reverse);

// Spokes from points 0, 6, 12 and 18 of the outer ring to the same points of
// the inner ring (rings of 25 points; shorter rings give fewer spokes).
void draw_spokes(IVMDraw3D* d, std::span<const vm_vec3> outer, std::span<const vm_vec3> inner);
