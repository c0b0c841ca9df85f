/*
 * Brings a view's filter packs, background, lighting and gradient into line with its kind and the
 * General options. apply_filter_packs can be called again after any change of kind or options; it
 * sets the rendering settings, then the gradient, then the type names in the packs. While there
 * are no General options it uses two-sided lighting, shows no gradient and leaves the background
 * alone except in the bend simulator. The gradient object is kept by the caller and passed in each
 * time.
 */
#include "shell/view/view_filter_packs.h"

#include <algorithm>

#include "display/gradient_background.h"
#include "options/options_holder.h"
#include "platform/vm/com/class_factory.h"
#include "platform/vm/display/display_types.h"
#include "platform/vm/display/filter_pack.h"
#include "platform/vm/view/view.h"
#include "shell/view/view_kinds.h"

namespace shell {
namespace {

rgb_color to_rgb(const options::RgbColor& c) { return {c.red, c.green, c.blue}; }

// A colour component of 0..1 as a byte; out-of-range values are clamped.
std::uint32_t component_byte(double c)
{
    // Written as a negation so that NaN gives 0 too; with c <= 0 it would slip through to the
    // integer cast.
    if (!(c > 0))
        return 0;
    if (c >= 1)
        return 255;
    // The fraction is cut off, not rounded: 0.5 gives 127.
    return static_cast<std::uint32_t>(c * 255);
}

ColorRef colorref_of(const options::RgbColor& c)
{
    // Red is the lowest byte: (1, 0.5, 0) gives 255 + 256 * 127 = 32767.
    return component_byte(c.red) + 256 * component_byte(c.green) + 65536 * component_byte(c.blue);
}

void apply_gradient(vm_view& view, InterfacePtr<IVMDisplayObject>& gradient)
{
    InterfacePtr<IVMDisplayObjectFilter> filter = view.get_DisplayObjectFilter();
    const bool wanted = COptionsHolder::HasGeneral() && COptionsHolder::GetGeneral().GetGradient3DBackground() != 0;
    if (!wanted) {
        // The gradient only leaves the filter; the caller's pointer keeps it for when the option
        // is turned on again.
        if (gradient && filter->HasDisplayObject(gradient.get()))
            filter->RemoveDisplayObject(gradient.get());
        return;
    }
    if (!gradient)
        gradient = vm_make<vm_qvl_gradient_background>();
    const COptionsGeneral& general = COptionsHolder::GetGeneral();
    // Set on every call, so changed options reach a gradient that was made earlier.
    if (auto colours = gradient.query<IQVLGradientBackground>())
        colours->SetColors(colorref_of(general.GetColor3DBackground1()), colorref_of(general.GetColor3DBackground2()),
                           colorref_of(general.GetColor3DBackground3()), colorref_of(general.GetColor3DBackground4()));
    if (!filter->HasDisplayObject(gradient.get()))
        filter->AddDisplayObject(gradient.get());
}

}  // namespace

void register_display_types(IVMFilterPackManager& packs, int kind)
{
    static constexpr const char* tool_types[] = {
        "vm_qvl_flange",
        "vm_qvl_punch_tool",
        "vm_qvl_sketch_tool",
        "vm_qvl_fillet_tool",
        "vm_qvl_dimension_display_object",
        "vm_qvl_transform_tool",
        "vm_display_object",
    };
    for (std::size_t i = 0; i < packs.get_Count(); ++i) {
        InterfacePtr<vm_filter_pack> pack = packs.get_Pack(i);
        for (const char* type : tool_types)
            pack->IncludeName(type);
        // Excluding all three names first drops the one from the view's previous kind. The view's
        // own name has to be included after this loop, or it would be excluded again.
        for (int other : {view_flat_pattern, view_model, view_bend_simulator})
            pack->ExcludeName(view_display_type_name(other));
        pack->IncludeName(view_display_type_name(kind));
    }
}

void apply_filter_packs(vm_view& view, int kind, int shade_type, InterfacePtr<IVMDisplayObject>& gradient)
{
    IVMFilterPackManager& packs = *view.get_FilterPackManager();
    if (auto current = packs.get_CurrentPack())
        packs.set_CurrentPack(current->name());

    vm_rendering_settings& settings = view.RenderingSettings();
    if (kind == view_bend_simulator)
        settings.background = {128 / 255.0, 128 / 255.0, 128 / 255.0};
    else if (COptionsHolder::HasGeneral())
        settings.background = to_rgb(kind == view_flat_pattern ? COptionsHolder::GetGeneral().GetColor2DBackground()
                                                               : COptionsHolder::GetGeneral().GetColor3DBackground());
    settings.two_sided_lighting =
        COptionsHolder::HasGeneral() ? COptionsHolder::GetGeneral().Get2SidedRendering() != 0 : true;
    settings.transparency = shade_type == 1;
    apply_gradient(view, gradient);
    register_display_types(packs, kind);
}

void set_edges_shown(vm_view& view, bool on)
{
    IVMFilterPackManager& packs = *view.get_FilterPackManager();
    // Edges are switched in the first pack only; a view without packs just gets the rendering
    // flag.
    if (packs.get_Count() > 0) {
        InterfacePtr<vm_filter_pack> first = packs.get_Pack(0);
        if (on)
            first->IncludeName(std::string(vm_type_edges));
        else
            first->ExcludeName(std::string(vm_type_edges));
    }
    view.RenderingSettings().edges = on;
}

}  // namespace shell
