/*
 * Moves the Export Views settings between a ViewsSettings object, the profile and the model's
 * attribute, and builds the file name the dialog proposes. Loading rebuilds the layout cell by
 * cell, reads the texts and switches from the profile, lets a model attribute override them, and
 * recomputes the side views last. Saving writes the profile first and then the attribute. Scale
 * and spacing are texts in the settings and the profile but numbers in the attribute, so they are
 * converted on the way in and out.
 */
#include "dialogs/export_exchange/views_settings.h"

#include "model/root/attrib_export_views.h"
#include "model/root/smpart_manager.h"
#include "platform/services/c_locale.h"
#include "platform/services/number_text.h"
#include "platform/services/settings_profile.h"

#include <cmath>
#include <cstdlib>

namespace dialogs {
namespace {

using export_views::base_cell;
using export_views::layout_cells;

std::string cell_value_name(int cell) { return "ViewSetting" + std::to_string(cell); }

// The cells in loading order: the base first, so that the side cells find
// their projections.
constexpr int cell_order[layout_cells] = {4, 0, 1, 2, 3, 5, 6, 7, 8};

// A decimal as the dialog reads it: a text that is no number reads 0.
double decimal_of(const std::string& text)
{
    double value = 0.0;
    return services::parse_double(text, value) ? value : 0.0;
}

// Gives a unit vector whatever numbers the profile holds: a zero, infinite or NaN length has no
// usable direction, so it falls back to (0, 1, 0). Normalising also evens out the rounding of %g,
// which writes 0.577350269 as 0.57735.
SPAunit_vector stored_up(double x, double y, double z)
{
    const SPAvector up(x, y, z);
    if (!std::isfinite(up.len()) || up.len() <= 1e-12)
        return SPAunit_vector(0, 1, 0);
    return normalise(up);
}

// The part of text after the first character holds one of characters.
bool has_after_first(const std::string& text, const char* characters)
{
    const std::size_t at = text.find_last_of(characters);
    return at != std::string::npos && at > 0;
}

}  // namespace

void load_views_settings(ViewsSettings& s, const smpart_manager* root)
{
    auto& profile = services::SettingsProfile::current();
    const attrib_export_views* stored = root != nullptr ? find_attrib_export_views(root) : nullptr;
    // Start from a fresh layout, because SetCellView refuses an icon that may not go into its
    // cell; a refused icon then leaves no view of an earlier load behind.
    s.layout = ViewsLayout();
    for (int cell : cell_order) {
        const int fallback = cell == base_cell ? 2 : export_views::empty_icon;
        const int icon = stored != nullptr ? stored->get_ViewSetting(cell)
                                           : profile.get_int(export_view_section, cell_value_name(cell), fallback);
        s.layout.SetCellView(cell, icon);
    }
    s.scale_from = profile.get_string(export_view_section, "m_strScaleFrom", "1");
    s.scale_to = profile.get_string(export_view_section, "m_strScaleTo", "1");
    s.spacing = profile.get_string(export_view_section, "m_strViewSpacing", "50");
    s.hidden_lines = profile.get_int(export_view_section, "m_blnHiddenLines", 0) != 0;
    s.check_pattern = profile.get_int(export_view_section, "m_blnCheckPattern", 0) != 0;
    SPAunit_vector up = stored_up(decimal_of(profile.get_string(export_view_section, "UpDirX", "0")),
                                  decimal_of(profile.get_string(export_view_section, "UpDirY", "1")),
                                  decimal_of(profile.get_string(export_view_section, "UpDirZ", "0")));
    if (stored != nullptr) {
        s.scale_from = services::c_format("%g", stored->get_ScaleFrom());
        s.scale_to = services::c_format("%g", stored->get_ScaleTo());
        s.spacing = services::c_format("%g", stored->get_ViewSpacing());
        s.hidden_lines = stored->get_HiddenLines();
        s.check_pattern = stored->get_CheckPattern();
        up = stored->get_UpDirection();
    }
    // Placing the base icon gave the base view that icon's own up, so the stored up, which a
    // quarter turn may have changed, must be set after the loop. The projections follow from it
    // and come last.
    s.layout.set_base_up(up);
    s.layout.UpdateProjections();
}

void save_views_settings(const ViewsSettings& s, smpart_manager* root, const std::string& file_name)
{
    auto& profile = services::SettingsProfile::current();
    for (int cell = 0; cell < layout_cells; ++cell)
        profile.set_int(export_view_section, cell_value_name(cell), s.layout.GetCellView(cell));
    profile.set_string(export_view_section, "m_strScaleFrom", s.scale_from);
    profile.set_string(export_view_section, "m_strScaleTo", s.scale_to);
    profile.set_string(export_view_section, "m_strViewSpacing", s.spacing);
    profile.set_int(export_view_section, "m_blnHiddenLines", s.hidden_lines ? 1 : 0);
    const SPAunit_vector up = s.layout.cell(base_cell).up;
    profile.set_string(export_view_section, "UpDirX", services::c_format("%g", up.x()));
    profile.set_string(export_view_section, "UpDirY", services::c_format("%g", up.y()));
    profile.set_string(export_view_section, "UpDirZ", services::c_format("%g", up.z()));
    profile.set_int(export_view_section, "m_blnCheckPattern", s.check_pattern ? 1 : 0);
    // The profile is fully written by now, so a null root or a failed creation of the attribute
    // loses only the model's copy.
    if (root == nullptr)
        return;
    attrib_export_views* stored = find_attrib_export_views(root);
    if (stored == nullptr && !api_qvl_create_attrib_export_views(root, &stored).ok())
        return;
    for (int cell = 0; cell < layout_cells; ++cell)
        stored->set_ViewSetting(cell, s.layout.GetCellView(cell));
    stored->set_ScaleFrom(decimal_of(s.scale_from));
    stored->set_ScaleTo(decimal_of(s.scale_to));
    stored->set_ViewSpacing(decimal_of(s.spacing));
    stored->set_HiddenLines(s.hidden_lines);
    stored->set_CheckPattern(s.check_pattern);
    stored->set_UpDirection(up);
    stored->set_FileName(file_name);
}

std::string without_extension(const std::string& path)
{
    const std::size_t name_at = path.find_last_of("/\\");
    const std::size_t name_start = name_at == std::string::npos ? 0 : name_at + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a folder: in "dir.v1/part" the dot is at 3 and
    // the name starts at 7, so the path is returned whole.
    if (dot == std::string::npos || dot < name_start || dot == 0)
        return path;
    return path.substr(0, dot);
}

std::string propose_views_file_name(const ViewsFileNameSources& s)
{
    // When the model keeps settings, its stored name is proposed as it stands. Otherwise the name
    // comes from the path, or the title of an unsaved document: "C:/w/box.dwg" gives
    // "C:/w/box_views.dxf".
    if (s.from_autocad) {
        const std::string base = without_extension(s.document_path.empty() ? s.document_title : s.document_path);
        return s.model_keeps_settings ? s.stored_file_name : base + "_views.dxf";
    }
    const std::string name = s.frame_title.empty() ? s.document_title : s.frame_title;
    std::string file;
    // The last file lends only its folder, and only if it has both a dot and a separator after its
    // first character. With "D:/out/old.dxf" and the name "part1", folder_end is 6 and the
    // proposal becomes "D:/out/part1.dxf"; a bare "old.dxf" has no folder and is passed over.
    if (!s.last_file.empty() && has_after_first(s.last_file, ".") && has_after_first(s.last_file, "/\\") &&
        !name.empty()) {
        const std::size_t folder_end = s.last_file.find_last_of("/\\");
        file = s.last_file.substr(0, folder_end) + "/" + name;
    }
    if (file.empty())
        file = name;
    if (file.empty())
        file = without_extension(s.document_path);
    if (file.empty())
        file = without_extension(s.document_title);
    return file + ".dxf";
}

}  // namespace dialogs
