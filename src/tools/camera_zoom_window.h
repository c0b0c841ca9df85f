#pragma once
// The view's "Zoom Window" mode: an input handler that lets the user drag a
// rectangle with the left button, shows it as a rubber band, and on release
// moves the camera in steps so that the rectangle fills the view. A window
// under 2 pixels wide or high (a click) leaves the camera alone.

#include "platform/vm/com/class_factory.h"
#include "platform/vm/display/display_object.h"
#include "platform/vm/input/input_handler.h"

struct IVMView;

inline constexpr vm_guid CLSID_qvl_zoom_window = vm_guid_of("{797CF8C2-56C1-4D93-990A-821F0CE5471A}");

struct IQVLZoomWindow : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{4B71A196-6A01-49E7-B501-BBF3B7C4D224}");
    // The view whose camera moves (counted).
    virtual void set_View(IVMView* view) = 0;
};

// The smallest window, in pixels each way, that zooms.
inline constexpr int zoom_window_min_pixels = 2;

class vm_qvl_zoom_display_object : public vm_display_object, public IVMInputEventHandler, public IQVLZoomWindow {
public:
    vm_qvl_zoom_display_object();

    HRESULT QueryInterface(const vm_guid& iid, void** out) override;
    unsigned long AddRef() override { return vm_display_object::AddRef(); }
    unsigned long Release() override { return vm_display_object::Release(); }

    // Left press begins, left moves stretch, a release of any button zooms.
    bool ProcessMouseEvent(int kind, IVMInputPosition* position) override;
    long get_Tag() override { return tag_; }
    void set_Tag(long id) override { tag_ = id; }
    int get_Cursor() override { return cursor_; }
    void set_Cursor(int cursor) override { cursor_ = cursor; }
    int get_ContextMenu() override { return 0; }
    void set_ContextMenu(int) override {}

    void set_View(IVMView* view) override;

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

    // Whether a press is being dragged.
    bool dragging() const { return dragging_; }

protected:
    ~vm_qvl_zoom_display_object() override;

private:
    void zoom_to_window(const vm_vec3& p1, const vm_vec3& p2);

    IVMView* view_ = nullptr;  // counted by hand: the view is only declared here
    InterfacePtr<IVMInputPosition> press_, current_;
    vm_vec3 start_corner_, current_corner_, previous_corner_;
    bool dragging_ = false;
    long tag_ = 0;
    int cursor_ = 0;
};

// Registers the zoom window's class with the class factory (once).
void register_camera_classes();
