/*
 * Draws the lip and cutout preview from what the tool holds at that moment: each Draw call asks
 * the tool for its preview afresh, converts the kernel positions to drawing vectors and sends
 * polylines in one of two layouts, chosen by the view's filter. Material and line style are pushed
 * onto the context before drawing and popped after it, so later drawing is not coloured by them.
 * After Detach the tool pointer is null and Draw returns at once.
 */
#include "tools/lip_cutout_tool_drawing.h"

#include <array>
#include <memory>

#include "display/display_geometry.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "sketch/sketch_feature.h"
#include "tools/lip_cutout_tool.h"

namespace {

constexpr const char* lip_flat_pattern_type = "Korvane_2D";

vm_vec3 lip_point(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }

// A null option gives a null material, which Draw takes to mean that the context's own material
// stays.
IVMMaterialProps* lip_material_of(const std::shared_ptr<options::MaterialProps>& material)
{
    return material != nullptr ? material->vm_material() : nullptr;
}

template <std::size_t N>
std::array<vm_vec3, N> lip_points(const std::array<SPAposition, N>& points)
{
    std::array<vm_vec3, N> drawn;
    for (std::size_t i = 0; i < N; ++i)
        drawn[i] = lip_point(points[i]);
    return drawn;
}

}  // namespace

void LipCutoutToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
                                IVMDisplayObjectHost*)
{
    if (tool_ == nullptr || draw3d == nullptr || context == nullptr)
        return;
    const std::optional<lip_cutout_preview::Preview> preview = tool_->get_Preview();
    if (!preview || !is_part_shown_in_view(tool_->get_Sketch(), context))
        return;
    // The dimensions are placed when the values change, not here: placing
    // one again while a frame draws would drop what it drew in that frame.
    const bool flat_pattern = filter != nullptr && filter->PassesName(lip_flat_pattern_type);
    // Null means nothing to push. Both pointers stay unchanged down to the pops, which test them
    // again, so each push has its pop. Without general options both stay null.
    IVMMaterialProps* material = nullptr;
    IVMDrawingProps* style = nullptr;
    if (COptionsHolder::HasGeneral()) {
        material = preview->valid ? lip_material_of(COptionsHolder::GetUnfolder().GetWidgetsMaterial())
                                  : lip_material_of(COptionsHolder::GetGeneral().GetHighlightMaterial());
        const auto& line_style = COptionsHolder::GetUnfolder().GetPointLineStyle();
        style = line_style != nullptr ? line_style->vm_drawing_props() : nullptr;
    }
    if (material != nullptr)
        context->PushMaterialProps(material);
    if (style != nullptr)
        context->PushDrawingProps(style);
    if (flat_pattern) {
        const auto outline = lip_points(preview->sketch_points);
        draw3d->Polyline(outline.data(), outline.size());
    } else {
        const auto outline = lip_points(preview->model_points);
        const auto other_face = lip_points(preview->offset_points);
        draw3d->Polyline(outline.data(), outline.size());
        draw3d->Polyline(other_face.data(), other_face.size());
        // Index i is the same corner on both faces, because compute fills the two arrays together,
        // so the six corners give six joining segments.
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const std::array<vm_vec3, 2> across = {outline[i], other_face[i]};
            draw3d->Polyline(across.data(), across.size());
        }
    }
    // Popped in the reverse order of the pushes.
    if (style != nullptr)
        context->PopDrawingProps();
    if (material != nullptr)
        context->PopMaterialProps();
}
