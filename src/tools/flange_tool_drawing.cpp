/*
 * Draws the preview's two outlines, and the user's origin when it is marked, once for each view
 * that asks. Draw leaves early for a detached tool, a hidden preview, a flat-pattern window or a
 * view that does not show the picked edge's part. Past those tests it has the tool place its
 * dimensions, then draws with materials and a line style taken from the options. No geometry is
 * kept here: the outlines are asked of the tool on every call, so they follow the dialog's values.
 */
#include "tools/flange_tool_drawing.h"

#include <array>
#include <memory>

#include "display/display_geometry.h"
#include "model/objects/flat_object.h"
#include "model/operations/model_queries.h"
#include "options/options_designer.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/kernel/topology/edge.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "tools/flange_tool.h"

namespace {

constexpr const char* flange_flat_pattern_type = "Korvane_2D";

vm_vec3 drawn_point(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }

// The result is borrowed from the options' material, and null passes through so that callers can
// skip the push.
IVMMaterialProps* flange_material_of(const std::shared_ptr<options::MaterialProps>& material)
{
    return material != nullptr ? material->vm_material() : nullptr;
}

}  // namespace

void FlangeToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
                             IVMDisplayObjectHost*)
{
    if (tool_ == nullptr || draw3d == nullptr || context == nullptr || !tool_->is_PreviewShown())
        return;
    // A filter that passes this name marks a flat-pattern window; with no filter the view counts
    // as a model window.
    if (filter != nullptr && filter->PassesName(flange_flat_pattern_type))
        return;
    const std::optional<flange_preview::Preview> preview = tool_->get_Preview();
    EDGE* edge = tool_->get_PickedEdge();
    if (!preview || !is_part_shown_in_view(edge != nullptr ? find_flat_object(edge) : nullptr, context))
        return;
    tool_->update_Dimensions();
    IVMMaterialProps* material = nullptr;
    IVMDrawingProps* style = nullptr;
    // Without general options both pointers stay null, and the outlines take whatever the context
    // already has set.
    if (COptionsHolder::HasGeneral()) {
        material = tool_->is_PreviewValid() ? flange_material_of(COptionsHolder::GetUnfolder().GetWidgetsMaterial())
                                            : flange_material_of(COptionsHolder::GetGeneral().GetHighlightMaterial());
        const auto& line_style = COptionsHolder::GetUnfolder().GetPointLineStyle();
        style = line_style != nullptr ? line_style->vm_drawing_props() : nullptr;
    }
    if (material != nullptr)
        context->PushMaterialProps(material);
    if (style != nullptr)
        context->PushDrawingProps(style);
    // The first corner is repeated as the fifth point, which brings the line back to its start.
    for (const auto* outline : {&preview->outline, &preview->offset_outline}) {
        const std::array<vm_vec3, 5> closed = {drawn_point((*outline)[0]), drawn_point((*outline)[1]), drawn_point((*outline)[2]),
                                               drawn_point((*outline)[3]), drawn_point((*outline)[0])};
        draw3d->Polyline(closed.data(), closed.size());
    }
    // Pops mirror the pushes in reverse order under the same null tests, so the outline's colour
    // does not carry over to the origin mark.
    if (style != nullptr)
        context->PopDrawingProps();
    if (material != nullptr)
        context->PopMaterialProps();
    // The user's origin, in the snap points' colour, while the length is
    // measured from it.
    if (preview->origin_marked) {
        IVMMaterialProps* snap = COptionsHolder::HasGeneral()
                                     ? flange_material_of(COptionsHolder::GetDesigner().GetSnapPointsMaterial())
                                     : nullptr;
        if (snap != nullptr)
            context->PushMaterialProps(snap);
        const vm_vec3 origin = drawn_point(preview->origin);
        draw3d->Points(&origin, 1);
        if (snap != nullptr)
            context->PopMaterialProps();
    }
}
