#include "shell/view/reference_dimension_views_of_document.h"

#include <algorithm>

#include "model/root/active_smpart_manager.h"
#include "platform/services/settings_profile.h"
#include "shell/view/document_view.h"
#include "shell/view/view_document_display.h"

namespace shell {

namespace {

constexpr const char* view_options_section = "OptionsView";
constexpr const char* shaded_as_transparency_value = "m_blnRunShadedModeAsTransparencyMode";

}  // namespace

std::vector<CPlakenorView*> ReferenceDimensionViewsOfDocument::windows() const
{
    // Every window of the active model, so that the plane shows through the
    // model whichever window the user looks at.
    if (DocumentDisplay* display = DocumentDisplay::of_root(get_active_smpart_manager()))
        return display->views();
    CPlakenorView* view = active_view_ ? active_view_() : nullptr;
    return view != nullptr ? std::vector<CPlakenorView*>{view} : std::vector<CPlakenorView*>{};
}

bool ReferenceDimensionViewsOfDocument::set_shaded_as_transparency(bool on)
{
    const std::vector<CPlakenorView*> views = windows();
    services::SettingsProfile& profile = services::SettingsProfile::current();
    if (on) {
        // Each switch writes the user's stored choice too: keep it, and each
        // window's own, to give back when the tool ends.
        if (!saved_) {
            saved_ = true;
            saved_setting_ = profile.raw_text(view_options_section, shaded_as_transparency_value);
            saved_windows_.clear();
            for (const CPlakenorView* view : views)
                saved_windows_.emplace_back(view, view->GetShadedAsTransparency());
        }
        for (CPlakenorView* view : views)
            view->SetShadedAsTransparency(true);
        return !views.empty();
    }
    for (CPlakenorView* view : views) {
        const auto found = std::find_if(saved_windows_.begin(), saved_windows_.end(),
                                        [view](const auto& saved) { return saved.first == view; });
        // A window opened while the tool was active had not chosen.
        view->SetShadedAsTransparency(found != saved_windows_.end() && found->second);
    }
    if (saved_) {
        if (saved_setting_)
            profile.set_string(view_options_section, shaded_as_transparency_value, *saved_setting_);
        else
            profile.remove(view_options_section, shaded_as_transparency_value);
    }
    saved_ = false;
    saved_windows_.clear();
    saved_setting_.reset();
    return !views.empty();
}

bool ReferenceDimensionViewsOfDocument::shades_as_transparency_only()
{
    const CPlakenorView* view = active_view_ ? active_view_() : nullptr;
    return view != nullptr && view->GetShadedAsTransparency() && view->GetShadeType() == 0;
}

}  // namespace shell
