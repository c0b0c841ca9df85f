/*
 * Draws an export's box and bend lines over a view through one display object held here. Callers
 * begin, which saves the camera and turns the view, then show lines as often as they change, then
 * end, which takes the drawing away and can restore the camera. A flag tracks whether the object
 * is registered with the view, so removing it twice does nothing.
 */
#include "shell/output/view_dxf_preview.h"

#include "platform/vm/display/display_object.h"
#include "platform/vm/draw/draw_interfaces.h"
#include "platform/vm/view/view.h"
#include "shell/view/document_view.h"

namespace shell {

namespace {

// The preview's lines, drawn in the context's look over the patterns.
class DxfPreviewDrawing : public vm_display_object {
public:
    std::vector<vm_vec3> lines;

    void Draw(IVMDraw3D* draw3d, IVMDraw2D*, IVMDrawContext*, IVMDisplayObjectFilter*, IVMDisplayObjectHost*) override
    {
        // Points are used in pairs, so a trailing odd one is left out: 5 points draw 2 lines from
        // the first 4.
        if (draw3d != nullptr && lines.size() >= 2)
            draw3d->Lines(lines.data(), lines.size() - lines.size() % 2);
    }
    // The preview is never picked: clicks reach the patterns.
    void Pick(const vm_pick_query&, vm_hit_list&) override {}
    int get_NumberofPossiblePicks() override { return 0; }
};

DxfPreviewDrawing& drawing_of(const InterfacePtr<IVMDisplayObject>& object)
{
    // The cast holds because the constructor puts a DxfPreviewDrawing into drawing_ and nothing
    // here replaces it.
    return *static_cast<DxfPreviewDrawing*>(object.get());
}

vm_vec3 to_vec3(const SPAposition& p) { return {p.x(), p.y(), p.z()}; }

constexpr vm_vec3 top_view_direction{0, 0, 100};
constexpr vm_vec3 top_view_up{0, 1, 0};

}  // namespace

ViewDxfPreview::ViewDxfPreview(CPlakenorView& view) : view_(view), drawing_(vm_make<DxfPreviewDrawing>()) {}

ViewDxfPreview::~ViewDxfPreview() { remove_drawing(); }

void ViewDxfPreview::begin()
{
    vm_camera& camera = view_.vis_view().camera();
    // Must be read before SetViewDirection and ZoomExtentsImmediate move the camera.
    position_ = camera.get_Position();
    target_ = camera.get_Target();
    up_ = camera.get_UpVector();
    field_width_ = camera.get_FieldWidth();
    field_height_ = camera.get_FieldHeight();
    begun_ = true;
    view_.SetViewDirection(top_view_direction, top_view_up, true);
    view_.ZoomExtentsImmediate(true);
}

void ViewDxfPreview::show(const dialogs::ExportDxfPreviewLines& lines)
{
    std::vector<vm_vec3>& drawn = drawing_of(drawing_).lines;
    drawn.clear();
    for (const auto* set : {&lines.box, &lines.bend_lines})
        for (const auto& [a, b] : *set) {
            drawn.push_back(to_vec3(a));
            drawn.push_back(to_vec3(b));
        }
    // Later calls only swap the points; if adding the object gave false, the next call tries
    // again.
    if (!drawing_added_) {
        drawing_added_ = view_.vis_view().get_DisplayObjectHost()->AddDisplayObject(drawing_.get());
    }
    view_.vis_view().Redraw();
}

const std::vector<vm_vec3>& ViewDxfPreview::drawn_lines() const { return drawing_of(drawing_).lines; }

void ViewDxfPreview::remove_drawing()
{
    if (!drawing_added_)
        return;
    view_.vis_view().get_DisplayObjectHost()->RemoveDisplayObject(drawing_.get());
    drawing_added_ = false;
}

void ViewDxfPreview::redraw() { view_.vis_view().Redraw(); }

void ViewDxfPreview::end(bool restore_camera)
{
    remove_drawing();
    // Without a begin() the saved values are still zeros or left from an earlier preview, so they
    // must not reach the camera.
    if (restore_camera && begun_) {
        vm_camera& camera = view_.vis_view().camera();
        camera.set_PositionTargetUp(position_, target_, up_);
        camera.set_Field(field_width_, field_height_);
    }
    begun_ = false;
    view_.vis_view().Redraw();
}

}  // namespace shell
