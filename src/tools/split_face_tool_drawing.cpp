/*
 * Draws the picture last handed to show() in two passes: the unmarked candidates in the widget
 * colour, then the hovered, start and end points in the highlight colour, with the split line once
 * both ends are set. Each pass has its own pen, whose lifetime bounds the colour and sizes pushed
 * onto the context.
 */
#include "tools/split_face_tool_drawing.h"

#include <array>

#include "options/options_general.h"
#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "options/visual_objects.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "tools/tool_drawing_pen.h"

namespace {

// The colour of one of the Unfolder options' materials; fallback without
// options or material.
rgb_color colour_of(const std::shared_ptr<options::MaterialProps>& material, const rgb_color& fallback)
{
    IVMMaterialProps* props = material != nullptr ? material->vm_material() : nullptr;
    return props != nullptr ? props->get_BaseColor() : fallback;
}

// Compares by distance, so points 5e-10 apart count as one.
bool same(const SPAposition& a, const SPAposition& b) { return (a - b).len() < 1e-9; }

}  // namespace

void SplitFaceToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter*,
                                IVMDisplayObjectHost*)
{
    const SplitFacePicture& p = picture_;
    if (draw3d == nullptr || context == nullptr || !p.shown)
        return;
    double line_size = 1.0;
    double point_size = 1.0;
    rgb_color widgets{0.0, 0.0, 1.0};
    rgb_color highlight{1.0, 1.0, 0.0};
    // Without general options the defaults above stand, and the Unfolder materials are not read
    // either.
    if (COptionsHolder::HasGeneral()) {
        line_size = COptionsHolder::GetGeneral().GetLineSizeSlider();
        point_size = COptionsHolder::GetGeneral().GetPointSizeSlider();
        widgets = colour_of(COptionsHolder::GetUnfolder().GetWidgetsMaterial(), widgets);
        highlight = colour_of(COptionsHolder::GetUnfolder().GetHighlightMaterial(), highlight);
    }
    if (p.draw_candidates) {
        // A candidate that is also a marked point shows as that one only.
        std::vector<vm_vec3> plain;
        for (const SPAposition& c : p.candidates)
            if (!(p.start_set && same(c, p.start)) && !(p.end_set && same(c, p.end)) &&
                !(p.hovered && same(c, p.hovered_at)))
                plain.push_back(to_vm(c));
        if (!plain.empty()) {
            // Popped at the end of this block, before the highlight pen is pushed.
            const ToolPen pen(context, widgets, line_size, point_size);
            draw3d->Points(plain.data(), plain.size());
        }
    }
    std::vector<vm_vec3> marked;
    if (p.hovered)
        marked.push_back(to_vm(p.hovered_at));
    if (p.start_set)
        marked.push_back(to_vm(p.start));
    if (p.end_set)
        marked.push_back(to_vm(p.end));
    if (marked.empty())
        return;
    // Marked points are 2 larger than candidates: a slider value of 3 gives 3 and 5. The pen also
    // covers the line below.
    const ToolPen pen(context, highlight, line_size, point_size + 2);
    draw3d->Points(marked.data(), marked.size());
    if (p.start_set && p.end_set) {
        const std::array<vm_vec3, 2> line{to_vm(p.start), to_vm(p.end)};
        draw3d->Lines(line.data(), line.size());
    }
}
