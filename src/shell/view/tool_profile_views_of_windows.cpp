/*
 * Gives a tool body a window of its own, draws its picture there and takes both down again.
 * Showing the body records the tools window and the one active before it, and the later steps work
 * on these two guarded pointers. The body must be removed before the view is closed, because
 * closing clears the pointer through which the removal reaches the document's display.
 */
#include "shell/view/tool_profile_views_of_windows.h"

#include <QImage>
#include <QMdiArea>

#include "dimensions/entities/reference_dimension.h"
#include "platform/kernel/bb/api_block.h"
#include "display/model_display_helpers.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/topology/body.h"
#include "platform/vm/camera/camera.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/display/entity_registry.h"
#include "platform/vm/math/vec3.h"
#include "platform/vm/view/view.h"
#include "shell/document/document.h"
#include "shell/frame/child_frame.h"
#include "shell/frame/main_frame.h"
#include "shell/output/thumbnail_writer.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"

namespace shell {

bool ToolProfileViewsOfWindows::show_tool_body(BODY* body)
{
    CMainFrame* frame = main_frame ? main_frame() : nullptr;
    if (frame == nullptr || body == nullptr)
        return false;
    // Read before the tools window opens, so that close_tools_view can bring this window to the
    // front again.
    CPlakenorView* previous = frame->active_view();
    CPlakenorView* view = frame->OpenCreateToolsView();
    if (view == nullptr)
        return false;
    previous_view_ = previous;
    tools_view_ = view;
    // The body goes among the objects the document's windows pick from, but
    // not among its bodies: only a window showing tool objects draws it.
    InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(body);
    // A display object the body already has is reused.
    if (!object)
        object = vm_create_entity_display_object(body);
    if (object) {
        ENTITY_LIST shown;
        shown.add(body);
        (void)display::apply_model_material(shown, false);
        view->document().display().model_objects().AddDisplayObject(object.get());
    }
    view->document().display().update_views();
    // From the front, at once: the profile lies in the XZ plane.
    view->SetViewDirection(vm_vec3(0, -100, 0), vm_vec3(0, 0, 1), true);
    // Zoomed last, since the extents to fit depend on the listed body and on the view direction.
    view->ZoomExtentsImmediate(true);
    return true;
}

bool ToolProfileViewsOfWindows::save_tool_picture(const std::filesystem::path& path, int width, int height)
{
    CPlakenorView* view = tools_view_.data();
    if (view == nullptr)
        return false;
    // A window without any area yet is drawn at 640 by 480; width and height go to the writer
    // separately.
    const QSize size = view->size().isEmpty() ? QSize(640, 480) : view->size();
    // The writer gets two callbacks: one renders the view, giving nullopt on failure, the other
    // zooms the view's own camera, so a later rendering shows the new zoom.
    return SaveToolBitmap(
        path, width, height,
        [view, size]() -> std::optional<RgbImage> {
            QImage image;
            if (!view->render_image(size, image))
                return std::nullopt;
            return rgb_image_from(image);
        },
        [view](double factor) { view->vis_view().camera().Zoom(factor); });
}

void ToolProfileViewsOfWindows::remove_tool_body(BODY* body)
{
    CPlakenorView* view = tools_view_.data();
    if (view == nullptr || body == nullptr)
        return;
    // Out of every window before the builder deletes the body.
    if (InterfacePtr<IVMDisplayObject> object = GetTopDOFromEntity(body))
        view->document().display().model_objects().RemoveDisplayObject(object.get());
    view->document().display().update_views();
}

void ToolProfileViewsOfWindows::close_tools_view()
{
    CPlakenorView* view = tools_view_.data();
    // The local pointer serves the rest of this call, and a second call finds no window to close.
    tools_view_.clear();
    CMainFrame* frame = main_frame ? main_frame() : nullptr;
    if (view != nullptr) {
        if (CChildFrame* child = child_frame_of(view)) {
            // The document keeps its other windows: closing this one asks nothing.
            child->setAttribute(Qt::WA_DeleteOnClose);
            child->close();
        }
    }
    // Null when that window was destroyed in the meantime; then no window is activated here.
    if (CPlakenorView* previous = previous_view_.data(); previous != nullptr && frame != nullptr)
        if (CChildFrame* child = child_frame_of(previous))
            frame->mdi_area()->setActiveSubWindow(child);
    previous_view_.clear();
}

void ToolProfileViewsOfWindows::erase_reference_dimension(ENTITY* dimension)
{
    // The test makes the static_cast valid; other entities are left alone.
    if (dimensions::is_reference_dimension(dimension))
        (void)api_run([&] { static_cast<dimensions::reference_dimension*>(dimension)->erase(); });
}

}  // namespace shell
