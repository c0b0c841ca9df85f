/*
 * Builds the DXF export settings in layers and stores them back. Loading resets to the unit
 * defaults, lets the registry choose the presets file and preset name, applies that preset, and
 * finally lays the active model's copy over it. Each step works on the result of the one before,
 * so the order must stay. Partner mode uses a fixed preset and leaves before the model is
 * consulted. Saving puts the name in the registry and the whole set in the model.
 */
#include "export/dxf/dxf_settings_holder.h"

#include "export/dxf/cp1252.h"
#include "model/root/active_smpart_manager.h"
#include "model/root/attrib_export_dxf.h"
#include "model/root/smpart_manager.h"
#include "options/units_in_force.h"
#include "platform/services/messages.h"
#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"

namespace export_dxf {

namespace {

// Lower bound for the spline tolerance and the maximum arc radius taken from a model's copy.
constexpr double settings_spline_floor = 1e-08;

// Each read hands over the holder's present value as the fallback, so the defaults must be in
// place before this runs.
void read_registry(DxfSettingsHolder& h)
{
    const services::SettingsProfile& profile = services::SettingsProfile::current();
    const std::string_view s = registry_section;
    h.m_strCurrentDxfSettingsName = profile.get_string(s, "m_strCurrentDxfSettingsName", h.m_strCurrentDxfSettingsName);
    h.m_strDxfSettingsFile = profile.get_string(s, "m_strDxfSettingsFile", h.m_strDxfSettingsFile.string());
    RegistryOnlySettings& r = h.registry_only;
    r.m_blnDimensionsWritePositiveValues =
        profile.get_bool(s, "m_blnDimensionsWritePositiveValues", r.m_blnDimensionsWritePositiveValues);
    r.m_dblPunchTableTextOffsetFromColumn =
        profile.get_double(s, "m_dblPunchTableTextOffsetFromColumn", r.m_dblPunchTableTextOffsetFromColumn);
    r.m_blnPunchSaveNegativePunchFeatures =
        profile.get_bool(s, "m_blnPunchSaveNegativePunchFeatures", r.m_blnPunchSaveNegativePunchFeatures);
    r.m_blnPunchSavePositivePunchFeatures =
        profile.get_bool(s, "m_blnPunchSavePositivePunchFeatures", r.m_blnPunchSavePositivePunchFeatures);
    r.m_blnPunchDrawMarker = profile.get_bool(s, "m_blnPunchDrawMarker", r.m_blnPunchDrawMarker);
    r.m_blnPunchDrawContour = profile.get_bool(s, "m_blnPunchDrawContour", r.m_blnPunchDrawContour);
    r.m_blnPunchDrawNumber = profile.get_bool(s, "m_blnPunchDrawNumber", r.m_blnPunchDrawNumber);
}

// The model's copy overrides the preset. Texts of models written by older
// programs are Windows-1252.
void take_model_copy(DxfSettingsHolder& h, const attrib_export_dxf& copy)
{
    const ExportDxfSettings& kept = copy.get_Settings();
    for (const DxfSettingRow& row : export_dxf_setting_rows()) {
        // Rows the attribute has no field for keep the value that the preset or the defaults gave
        // them.
        if (!attrib_export_dxf::has_field(row.number))
            continue;
        // The row holds a pointer to a member of one of several types, and visit picks the
        // matching one. The decay is needed because the expression's type is a const reference,
        // which would never compare equal to std::string.
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(kept.*member)>;
                if constexpr (std::is_same_v<T, std::string>)
                    h.settings.*member = file_text_to_utf8(kept.*member);
                else
                    h.settings.*member = kept.*member;
            },
            row.field);
    }
    // Written as a negated "greater than" so that NaN is caught along with zero and negative
    // values; a stored 0 becomes 1e-08.
    if (!(h.settings.m_dblSplineTolerance > settings_spline_floor))
        h.settings.m_dblSplineTolerance = settings_spline_floor;
    if (!(h.settings.m_dblMaxArcRadius > settings_spline_floor))
        h.settings.m_dblMaxArcRadius = settings_spline_floor;
    h.m_strCurrentDxfSettingsName = file_text_to_utf8(copy.get_CurrentDxfSettingsName());
    h.m_blnOriginPicked = copy.get_OriginPicked();
    h.m_posOrigin = copy.get_Origin();
}

}  // namespace

// Any unit value other than inches selects the millimetre file.
std::filesystem::path default_presets_file(int units)
{
    return services::program_data_folder() / (units == options::units_inches ? "dxfset_in.txt" : "dxfset_mm.txt");
}

// Gives the holder usable defaults at once, but m_blnSettingsValid stays false until LoadSettings
// has run.
DxfSettingsHolder::DxfSettingsHolder()
    : m_strCurrentDxfSettingsName(default_settings_name),
      m_strDxfSettingsFile(default_presets_file(options::units_in_force()))
{
    settings.set_defaults(options::units_in_force());
}

void DxfSettingsHolder::LoadSettings(bool defaults_only)
{
    // Cleared again in one case: partner mode without its preset.
    m_blnSettingsValid = true;
    m_strCurrentDxfSettingsName = m_strDefaultSettingsName;
    settings.set_defaults(options::units_in_force());
    if (!defaults_only)
        read_registry(*this);

    // Must follow the registry read, which may have changed the path of the file.
    const PresetsFileState file_state = presets.read(m_strDxfSettingsFile, settings);

    // Partner mode swaps the name just for the lookup. The remembered one is put back afterwards,
    // so a later save does not store the partner preset as the user's choice.
    const std::string remembered = m_strCurrentDxfSettingsName;
    if (m_intExportMode == export_mode_partner)
        m_strCurrentDxfSettingsName = partner_settings_name;
    bool default_exists = false;
    const bool found = presets.apply(m_strCurrentDxfSettingsName, settings, default_exists);

    if (m_intExportMode == export_mode_partner) {
        if (!found) {
            services::message_box("\"" + std::string(partner_settings_name) + "\" no found.");
            m_blnSettingsValid = false;
        }
        m_strCurrentDxfSettingsName = remembered;
        // Leaving here keeps the model's copy from overriding the partner preset, and the presets
        // file is not written in this mode.
        return;
    }
    m_strCurrentDxfSettingsName = remembered;
    // A remembered name that is no longer among the presets falls back to the default name.
    if (!found)
        m_strCurrentDxfSettingsName = m_strDefaultSettingsName;
    // The default preset is added from the settings as they stand here, before the model's copy is
    // applied, so one model's values do not end up in the shared file. The file is written only if
    // the append succeeded.
    if (!default_exists) {
        if (file_state == PresetsFileState::unreadable) {
            // Never replace a file we could not read: it may hold every preset the user has.
            services::message_box("The DXF settings file " + m_strDxfSettingsFile.string() +
                                      " cannot be read. It is left as it is; the built-in settings are used.",
                                  "Korvane", services::MessageButtons::ok, services::MessageIcon::warning);
        } else if (presets.append(m_strDefaultSettingsName, settings)) {
            presets.write(m_strDxfSettingsFile);
        }
    }
    // Taken after the default preset may have been added, so the backup contains it too.
    presets_backup = presets;

    if (defaults_only)
        return;
    // Without an active model, or with one that has no stored copy, the preset's values stand.
    if (smpart_manager* root = get_active_smpart_manager())
        if (const attrib_export_dxf* copy = find_attrib_export_dxf(root))
            take_model_copy(*this, *copy);
}

bool DxfSettingsHolder::SaveSettings(bool skip_in_partner_mode)
{
    if (skip_in_partner_mode && m_intExportMode == export_mode_partner)
        return true;
    // Done before the model is looked up: the name is remembered even when no model is active,
    // which counts as success, or when making the attribute fails afterwards.
    services::SettingsProfile::current().set_string(registry_section, "m_strCurrentDxfSettingsName",
                                                    m_strCurrentDxfSettingsName);
    smpart_manager* root = get_active_smpart_manager();
    if (root == nullptr)
        return true;
    attrib_export_dxf* copy = find_attrib_export_dxf(root);
    if (copy == nullptr && !api_qvl_create_attrib_export_dxf(root, &copy).ok())
        return false;
    // Covers a creation call that reports success yet leaves the pointer null.
    if (copy == nullptr)
        return false;
    copy->set_Settings(settings);
    copy->set_CurrentDxfSettingsName(m_strCurrentDxfSettingsName);
    copy->set_OutputFileName(m_strOutputFileName);
    copy->set_OriginPicked(m_blnOriginPicked);
    copy->set_Origin(m_posOrigin);
    return true;
}

}  // namespace export_dxf
