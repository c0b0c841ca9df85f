#pragma once

#include "platform/vm/com/com_object.h"
#include "platform/vm/display/display_list.h"
#include "platform/vm/display/filter_pack.h"
#include "platform/vm/view/view_interface.h"

class vm_view_filter;

// A view draws when something it shows has changed, and a paint never asks
// for another: its display objects' redisplays, the objects it holds coming
// and going, its camera and its size mark it for the next paint
// (Invalidate); the window paints it then, and shows the steps of an
// animation one frame each (Redraw). While a frame is drawn every such ask
// is refused.
class vm_view : public vm_com_object<IVMView>, private IVMDisplayObjectNotify {
public:
    vm_view();

    HRESULT QueryInterface(const vm_guid& iid, void** out) override;

    InterfacePtr<IVMCamera> get_Camera() override;
    InterfacePtr<IVMDisplayObjectHost> get_DisplayObjectHost() override;
    InterfacePtr<IVMFilterPackManager> get_FilterPackManager() override;
    InterfacePtr<IVMDisplayObjectFilter> get_DisplayObjectFilter() override;
    vm_rendering_settings& RenderingSettings() override { return settings_; }

    int get_Width() override { return width_; }
    int get_Height() override { return height_; }
    void set_Size(int width, int height) override;

    void Redraw() override;
    void Invalidate() override;
    void Render(vm_render_backend& backend) override;

    vm_box get_SceneBox() override;
    void FitToAll() override;
    void FitToBox(const vm_box& box) override;
    void AnimateCamera(const vm_camera_state& to, int steps) override;

    vm_ray GetPickRay(double x, double y) override;
    vm_view_point project_to_view(const vm_vec3& point) override;
    vm_hit_list Pick(double x, double y, double aperture, const vm_pick_filter& filter) override;

    void RegisterInputHandler(IVMInputEventHandler* handler) override;
    InterfacePtr<IVMInputEventHandler> FindInputHandler(long id) override;
    bool RemoveInputHandler(long id) override;
    bool DispatchMouseEvent(int kind, IVMInputPosition* position) override;
    int get_CurrentCursor() override;
    void set_DefaultCursor(int cursor) override { default_cursor_ = cursor; }

    vm_camera& camera() { return *camera_; }
    vm_display_list& host() { return *host_; }
    vm_filter_pack_manager& packs() { return *packs_; }

    // The window's hooks: keep the camera as it stands as an animation's
    // step (Redraw), and schedule a paint (Invalidate).
    void set_redraw_hook(std::function<void()> hook) { redraw_hook_ = std::move(hook); }
    void set_invalidate_hook(std::function<void()> hook) { invalidate_hook_ = std::move(hook); }
    int redraw_count() const { return redraws_; }
    bool needs_redraw() const { return dirty_; }
    // Frames drawn so far (every Render, on screen or off), for tests and
    // benchmarks that check the view draws only when what it shows changed.
    long frames_drawn() const { return frames_drawn_; }
    // Asks for a paint made while a frame was being drawn (a display object
    // that redisplays from its own Draw): refused, so that a paint never
    // schedules the next one, and counted here so that tests find them.
    long asks_while_drawing() const { return asks_while_drawing_; }
    // Draws as Render does without counting a frame: what a frame drawn now
    // would show (vm_frame_signature).
    void draw_uncounted(vm_render_backend& backend);

    // Sets the camera's near and far planes around what is displayed.
    void update_clip_range();

protected:
    ~vm_view() override;

private:
    void OnRedisplay(IVMDisplayObject* object) override;
    std::vector<InterfacePtr<IVMDisplayObject>> displayed_objects();

    int width_ = 640, height_ = 480;
    InterfacePtr<vm_camera> camera_;
    InterfacePtr<vm_display_list> host_;
    InterfacePtr<vm_filter_pack_manager> packs_;
    InterfacePtr<vm_view_filter> filter_;
    vm_rendering_settings settings_;
    std::vector<InterfacePtr<IVMInputEventHandler>> handlers_;
    int default_cursor_ = 0;
    std::function<void()> redraw_hook_, invalidate_hook_;
    int redraws_ = 0;
    bool dirty_ = true;
    bool drawing_ = false;
    long frames_drawn_ = 0;
    long asks_while_drawing_ = 0;
};
