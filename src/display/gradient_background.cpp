#include "display/gradient_background.h"

#include "platform/vm/draw/draw_interfaces.h"

rgb_color rgb_from_colorref(ColorRef value)
{
    const auto channel = [value](int shift) { return ((value >> shift) & 0xFF) / 255.0; };
    return {channel(0), channel(8), channel(16)};
}

HRESULT vm_qvl_gradient_background::QueryInterface(const vm_guid& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid == IUnknown::iid || iid == IQVLGradientBackground::iid)
        *out = static_cast<IQVLGradientBackground*>(this);
    else if (iid == IVMDisplayObject::iid)
        *out = static_cast<IVMDisplayObject*>(this);
    if (!*out)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

void vm_qvl_gradient_background::SetColors(ColorRef top_left, ColorRef top_right, ColorRef bottom_left,
                                           ColorRef bottom_right)
{
    top_left_ = top_left;
    top_right_ = top_right;
    bottom_left_ = bottom_left;
    bottom_right_ = bottom_right;
}

void vm_qvl_gradient_background::GetColors(ColorRef& top_left, ColorRef& top_right, ColorRef& bottom_left,
                                           ColorRef& bottom_right)
{
    top_left = top_left_;
    top_right = top_right_;
    bottom_left = bottom_left_;
    bottom_right = bottom_right_;
}

void vm_qvl_gradient_background::Draw(IVMDraw3D*, IVMDraw2D* draw2d, IVMDrawContext* context, IVMDisplayObjectFilter*,
                                      IVMDisplayObjectHost*)
{
    // A pick by drawing has no use for the background.
    if (!draw2d || (context && context->IsPicking()))
        return;
    draw2d->BackgroundQuad(rgb_from_colorref(top_left_), rgb_from_colorref(top_right_), rgb_from_colorref(bottom_left_),
                           rgb_from_colorref(bottom_right_));
}
