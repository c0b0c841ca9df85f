#pragma once

#include "platform/vm/input/input_handler.h"

// The standard camera manipulator modes.
enum vm_manipulation_mode : int { vm_mode_pan = 1, vm_mode_rotate = 2, vm_mode_zoom = 5 };

struct IVMCameraManipulationSettings : IUnknown {
    static constexpr vm_guid iid = vm_guid_of("{7AA8B0A4-7BF7-11D1-BFB8-0060089483BD}");
    virtual void set_Mode(int mode) = 0;
    virtual int get_Mode() = 0;
    virtual void set_View(IVMView* view) = 0;
    virtual InterfacePtr<IVMView> get_View() = 0;
};

inline constexpr vm_guid CLSID_vm_camera_manipulator = vm_guid_of("{3E6F9A34-5B84-4C1D-A0E2-7D19C4B80A11}");

// Turns left-button drags into camera moves of its view: a press begins, moves
// turn, pan or zoom by the pixel distance since the last event, a release ends.
class vm_camera_manipulator : public vm_input_event_handler, public IVMCameraManipulationSettings {
public:
    HRESULT QueryInterface(const vm_guid& iid, void** out) override;
    unsigned long AddRef() override { return vm_input_event_handler::AddRef(); }
    unsigned long Release() override { return vm_input_event_handler::Release(); }

    bool ProcessMouseEvent(int kind, IVMInputPosition* position) override;
    void set_Mode(int mode) override { mode_ = mode; }
    int get_Mode() override { return mode_; }
    void set_View(IVMView* view) override;
    InterfacePtr<IVMView> get_View() override;

    bool dragging() const { return dragging_; }

protected:
    ~vm_camera_manipulator() override;

private:
    void move(int x, int y);

    int mode_ = vm_mode_rotate;
    IVMView* view_ = nullptr;  // counted by hand
    bool dragging_ = false;
    int last_x_ = 0, last_y_ = 0;
};
