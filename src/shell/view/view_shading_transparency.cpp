// The shaded mode seen through the transparency pack, and fitting the camera
// to a box: two display settings the tools change on a window.

#include "options/options_general.h"
#include "options/options_holder.h"
#include "platform/services/application_globals.h"
#include "platform/services/settings_profile.h"
#include "platform/vm/math/box.h"
#include "platform/vm/view/view.h"
#include "shell/view/document_view.h"

namespace {

constexpr const char* shaded_as_transparency_section = "OptionsView";
constexpr const char* shaded_as_transparency_value = "m_blnRunShadedModeAsTransparencyMode";

// A print (4) or its preview (5) draws with the option set it chose; the
// switch is applied to the screen when it ends.
bool is_printing_pass(int print_mode) { return print_mode == 4 || print_mode == 5; }

}  // namespace

void CPlakenorView::SetShadedAsTransparency(bool on)
{
    shade_as_transparency_ = on;
    services::SettingsProfile::current().set_int(shaded_as_transparency_section, shaded_as_transparency_value,
                                                 on ? 1 : 0);
    if (is_printing_pass(services::get_print_mode()))
        return;
    // The model material reads the switch: opaque while shaded mode borrows
    // the transparency pack, the General transparency otherwise.
    if (COptionsHolder::HasGeneral())
        COptionsHolder::GetGeneral().UpdateMaterials();
    shade(shade_type_);
}

void CPlakenorView::FitCameraToBox(const vm_vec3& corner1, const vm_vec3& corner2)
{
    vm_box box;
    box.extend(corner1);
    box.extend(corner2);
    vis_view().FitToBox(box);
    redraw();
}
