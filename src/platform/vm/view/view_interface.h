#pragma once

#include <functional>
#include <vector>

#include "platform/vm/camera/camera.h"
#include "platform/vm/display/display_interfaces.h"
#include "platform/vm/draw/render_backend.h"
#include "platform/vm/pick/pick.h"

struct IVMFilterPackManager;
struct IVMInputEventHandler;
struct IVMInputPosition;

// What a pick keeps of its hits.
struct vm_pick_filter {
    bool faces = true;    // kernel faces
    bool edges = true;    // kernel edges
    bool objects = true;  // the system's own display objects (hit-tested in pixels)
    // Type-code filter: 0 keeps every kernel hit; otherwise a face or edge hit
    // stays when its code shares a bit with the mask. type_code answers an
    // entity's code, 0 for none; a face without a code counts as 4096, an edge
    // as 1.
    std::uint32_t code_mask = 0;
    std::function<int(ENTITY*)> type_code;
    // Matched against the hit entity and the body behind it: excluded hits are
    // dropped; a non-empty inclusion list keeps only the hits it names.
    std::vector<ENTITY*> inclusion, exclusion;
};

inline constexpr int vm_default_face_code = 4096;
inline constexpr int vm_default_edge_code = 1;

// A visualization view: its host of display objects, camera, filter packs,
// rendering settings, input handlers, picking and drawing.
struct IVMView : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B075-7BF7-11D1-BFB8-0060089483BD}");

    virtual InterfacePtr<IVMCamera> get_Camera() = 0;
    virtual InterfacePtr<IVMDisplayObjectHost> get_DisplayObjectHost() = 0;
    virtual InterfacePtr<IVMFilterPackManager> get_FilterPackManager() = 0;
    // The filter the view draws with: the current pack's types plus the
    // view's own background objects.
    virtual InterfacePtr<IVMDisplayObjectFilter> get_DisplayObjectFilter() = 0;
    virtual vm_rendering_settings& RenderingSettings() = 0;

    virtual int get_Width() = 0;
    virtual int get_Height() = 0;
    virtual void set_Size(int width, int height) = 0;

    // Redraw: the camera as it stands is a frame of its own, an animation's
    // step (the window shows the steps one frame each, in order, once the
    // event loop runs). Invalidate: marks the view for the next paint, one
    // frame however often asked before it.
    virtual void Redraw() = 0;
    virtual void Invalidate() = 0;
    virtual void Render(vm_render_backend& backend) = 0;

    // Everything displayed, in model coordinates.
    virtual vm_box get_SceneBox() = 0;
    virtual void FitToAll() = 0;
    virtual void FitToBox(const vm_box& box) = 0;
    // Moves the camera to the state in steps equal parts, a Redraw after
    // each: the camera stands at the end on return, the window shows the steps.
    virtual void AnimateCamera(const vm_camera_state& to, int steps) = 0;

    virtual vm_ray GetPickRay(double x, double y) = 0;
    virtual vm_view_point project_to_view(const vm_vec3& point) = 0;
    // Hits in an aperture square centred on (x, y), nearest first.
    virtual vm_hit_list Pick(double x, double y, double aperture, const vm_pick_filter& filter) = 0;

    virtual void RegisterInputHandler(IVMInputEventHandler* handler) = 0;
    virtual InterfacePtr<IVMInputEventHandler> FindInputHandler(long id) = 0;
    virtual bool RemoveInputHandler(long id) = 0;
    // Newest handler first; stops at the first that handles the event.
    virtual bool DispatchMouseEvent(int kind, IVMInputPosition* position) = 0;
    // The cursor of the newest handler that has one, else the view's own.
    virtual int get_CurrentCursor() = 0;
    virtual void set_DefaultCursor(int cursor) = 0;
};

// The view that tools and option pages mean by "the active view" (not counted).
void vm_set_active_view(IVMView* view);
IVMView* vm_get_active_view();
