#pragma once

#include "platform/vm/camera/camera.h"
#include "platform/vm/com/com_object.h"

struct IVMView;

// Mouse buttons of an event and its modifier bits (the values the system's
// window messages use).
enum vm_mouse_button : int { vm_button_none = 0, vm_button_left = 1, vm_button_middle = 2, vm_button_right = 3 };
inline constexpr int vm_modifier_shift = 0x0004;
inline constexpr int vm_modifier_control = 0x0008;

// What happened: handed to handlers with the position.
enum vm_mouse_event_kind : int { vm_mouse_move = 0, vm_mouse_press = 1, vm_mouse_release = 2, vm_mouse_double = 3 };

// One mouse event's position: pixel, buttons, modifiers, the view it
// happened in, and the pick ray through that pixel.
struct IVMInputPosition : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B0A9-7BF7-11D1-BFB8-0060089483BD}");
    virtual int get_X() = 0;
    virtual int get_Y() = 0;
    virtual void set_Position(int x, int y) = 0;
    virtual int get_Button() = 0;
    virtual void set_Button(int button) = 0;
    virtual int get_Modifiers() = 0;
    virtual void set_Modifiers(int modifiers) = 0;
    virtual bool get_LeftButton() = 0;
    virtual bool get_RightButton() = 0;
    // Which buttons are held (the button of the event counts as held for a press).
    virtual void set_ButtonsHeld(bool left, bool right) = 0;
    virtual InterfacePtr<IVMView> get_View() = 0;
    virtual void set_View(IVMView* view) = 0;
    // The native window (opaque).
    virtual void* get_Window() = 0;
    virtual void set_Window(void* window) = 0;
    // The ray through the pixel in the event's view; false without a view.
    virtual bool get_PickRay(vm_ray* ray) = 0;
};

inline constexpr vm_guid CLSID_vm_input_event = vm_guid_of("{3E6F9A33-5B84-4C1D-A0E2-7D19C4B80A11}");

class vm_input_event : public vm_com_object<IVMInputPosition> {
public:
    int get_X() override { return x_; }
    int get_Y() override { return y_; }
    void set_Position(int x, int y) override
    {
        x_ = x;
        y_ = y;
    }
    int get_Button() override { return button_; }
    void set_Button(int button) override { button_ = button; }
    int get_Modifiers() override { return modifiers_; }
    void set_Modifiers(int modifiers) override { modifiers_ = modifiers; }
    bool get_LeftButton() override { return left_; }
    bool get_RightButton() override { return right_; }
    void set_ButtonsHeld(bool left, bool right) override
    {
        left_ = left;
        right_ = right;
    }
    InterfacePtr<IVMView> get_View() override;
    void set_View(IVMView* view) override;
    void* get_Window() override { return window_; }
    void set_Window(void* window) override { window_ = window; }
    bool get_PickRay(vm_ray* ray) override;

protected:
    ~vm_input_event() override;

private:
    int x_ = 0, y_ = 0, button_ = vm_button_none, modifiers_ = 0;
    bool left_ = false, right_ = false;
    IVMView* view_ = nullptr;  // counted by hand: IVMView is only declared here
    void* window_ = nullptr;
};

// A new position for view at pixel (x, y).
InterfacePtr<IVMInputPosition> vm_make_input_event(IVMView* view, int x, int y, int button, int modifiers,
                                                   bool left_held, bool right_held);
