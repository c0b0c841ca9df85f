/*
 * Draws the unfold sheet's construction aids over the model in two batches: plain points and lines
 * in the widget material, then the hovered point and highlighted lines in the highlight material.
 * The geometry is asked of the sheet, through the tool, on each Draw, so nothing is cached here. A
 * Styled object brackets each batch, and the context gets its former material and style back when
 * the block ends.
 */
#include "tools/unfold_pick_tool_drawing.h"

#include <memory>
#include <vector>

#include "options/options_holder.h"
#include "options/options_unfolder.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "tools/unfold_pick_tool.h"

namespace {

constexpr const char* flat_pattern_type = "Korvane_2D";

// Every group is drawn between a push and a pop of its material and of the
// point-and-line style.
class Styled {
public:
    // A null material or style is not pushed; the destructor tests the same two pointers, so pops
    // match pushes. The context is used unchecked and must outlive the object.
    Styled(IVMDrawContext* context, IVMMaterialProps* material, IVMDrawingProps* style)
        : context_(context), material_(material), style_(style)
    {
        if (material_ != nullptr)
            context_->PushMaterialProps(material_);
        if (style_ != nullptr)
            context_->PushDrawingProps(style_);
    }
    ~Styled()
    {
        // Popped in the reverse order of the pushes.
        if (style_ != nullptr)
            context_->PopDrawingProps();
        if (material_ != nullptr)
            context_->PopMaterialProps();
    }
    // A copy would pop a second time what was pushed once.
    Styled(const Styled&) = delete;
    Styled& operator=(const Styled&) = delete;

private:
    IVMDrawContext* context_;
    IVMMaterialProps* material_;
    IVMDrawingProps* style_;
};

IVMMaterialProps* material_of(const std::shared_ptr<options::MaterialProps>& material)
{
    return material != nullptr ? material->vm_material() : nullptr;
}

}  // namespace

void UnfoldPickToolDrawing::Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
                                 IVMDisplayObjectHost*)
{
    // The tool is null after Detach, and its sheet is null until an activation has found one.
    if (tool_ == nullptr || draw3d == nullptr || context == nullptr || tool_->sheet() == nullptr)
        return;
    // A filter that lets the flat-pattern name through means a flat-pattern window, which shows no
    // aids; without a filter they are drawn.
    if (filter != nullptr && filter->PassesName(flat_pattern_type))
        return;
    const UnfoldToolDrawing drawing = tool_->sheet()->GetToolDrawing();
    IVMMaterialProps* widgets = nullptr;
    IVMMaterialProps* highlight = nullptr;
    IVMDrawingProps* style = nullptr;
    // Without options all three stay null, and the aids take whatever material and style the
    // context already has.
    if (COptionsHolder::HasGeneral()) {
        const COptionsUnfolder& options = COptionsHolder::GetUnfolder();
        widgets = material_of(options.GetWidgetsMaterial());
        highlight = material_of(options.GetHighlightMaterial());
        style = options.GetPointLineStyle() != nullptr ? options.GetPointLineStyle()->vm_drawing_props() : nullptr;
    }
    const UnfoldSnapPoint* hovered = tool_->HoveredSnapPoint();
    std::vector<vm_vec3> points;
    std::vector<vm_vec3> highlighted_points;
    for (const UnfoldSnapPoint& snap : drawing.snap_points) {
        // The hovered point is a copy from the last prompt, so exact comparison finds it as long
        // as the sheet gives the same coordinates again; if the points have moved since, none is
        // highlighted.
        const bool is_hovered = hovered != nullptr && snap.position.x == hovered->position.x &&
                                snap.position.y == hovered->position.y && snap.position.z == hovered->position.z;
        (is_hovered ? highlighted_points : points).push_back(snap.position);
    }
    if (!points.empty() || !drawing.lines.empty()) {
        const Styled styled(context, widgets, style);
        if (!points.empty())
            draw3d->Points(points.data(), points.size());
        // The count is of end points, not of lines: two lines are passed as 4.
        if (!drawing.lines.empty())
            draw3d->Lines(drawing.lines.data(), drawing.lines.size());
    }
    if (!highlighted_points.empty() || !drawing.highlighted_lines.empty()) {
        const Styled styled(context, highlight, style);
        if (!highlighted_points.empty())
            draw3d->Points(highlighted_points.data(), highlighted_points.size());
        if (!drawing.highlighted_lines.empty())
            draw3d->Lines(drawing.highlighted_lines.data(), drawing.highlighted_lines.size());
    }
}
