#pragma once

#include <cstdint>

#include "display/display_ids.h"
#include "platform/vm/display/display_object.h"

// Colours as the system stores them: 0x00BBGGRR.
using ColorRef = std::uint32_t;
rgb_color rgb_from_colorref(ColorRef value);

struct IQVLGradientBackground : IUnknown {
    static constexpr vm_guid iid = IID_IQVLGradientBackground;
    virtual void SetColors(ColorRef top_left, ColorRef top_right, ColorRef bottom_left, ColorRef bottom_right) = 0;
    virtual void GetColors(ColorRef& top_left, ColorRef& top_right, ColorRef& bottom_left, ColorRef& bottom_right) = 0;
};

// The model view's background: one quad over the whole view with a colour
// per corner, drawn without writing depth, so that the model lies in front
// of it. A view holds it among its background objects (its filter's list).
class vm_qvl_gradient_background : public vm_display_object, public IQVLGradientBackground {
public:
    HRESULT QueryInterface(const vm_guid& iid, void** out) override;
    unsigned long AddRef() override { return vm_display_object::AddRef(); }
    unsigned long Release() override { return vm_display_object::Release(); }

    void SetColors(ColorRef top_left, ColorRef top_right, ColorRef bottom_left, ColorRef bottom_right) override;
    void GetColors(ColorRef& top_left, ColorRef& top_right, ColorRef& bottom_left, ColorRef& bottom_right) override;

    void Draw(IVMDraw3D* draw3d, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter* filter,
              IVMDisplayObjectHost* host) override;

private:
    ColorRef top_left_ = 0x804000;
    ColorRef top_right_ = 0xFF0000;
    ColorRef bottom_left_ = 0x6666;
    ColorRef bottom_right_ = 0x33BB;
};
