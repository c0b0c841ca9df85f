#pragma once
// Where the DXF export settings come from and go back to. In order of
// precedence (later wins): the built-in defaults of the unit system, the
// registry section "Export DXF", the preset named by the current settings
// name, and the copy kept with the active model (attrib_export_dxf).

#include "export/dxf/dxf_presets.h"
#include "model/root/export_dxf_settings.h"
#include "platform/kernel/math/spa_position.h"

#include <filesystem>
#include <string>

namespace export_dxf {

inline constexpr std::string_view registry_section = "Export DXF";
// The preset the partner hand-over (mode 5) exports with.
inline constexpr std::string_view partner_settings_name = "Drevanta/Welvarn";

// How the export was started.
enum ExportMode {
    export_mode_dxf = 1,
    export_mode_inventor = 2,
    export_mode_solidworks = 3,
    export_mode_autocad = 4,
    export_mode_partner = 5
};

// Values kept only in the registry; the system reads them and never writes.
struct RegistryOnlySettings {
    bool m_blnDimensionsWritePositiveValues = false;
    double m_dblPunchTableTextOffsetFromColumn = 1.0;
    bool m_blnPunchSaveNegativePunchFeatures = false;
    bool m_blnPunchSavePositivePunchFeatures = true;
    bool m_blnPunchDrawMarker = true;
    bool m_blnPunchDrawContour = true;
    bool m_blnPunchDrawNumber = true;
};

class DxfSettingsHolder {
public:
    DxfSettingsHolder();

    ExportDxfSettings settings;
    RegistryOnlySettings registry_only;
    std::string m_strCurrentDxfSettingsName;
    std::string m_strDefaultSettingsName{default_settings_name};
    std::filesystem::path m_strDxfSettingsFile;
    std::string m_strOutputFileName;
    int m_intExportMode = export_mode_dxf;
    bool m_blnSettingsValid = false;
    bool m_blnOriginPicked = false;
    SPAposition m_posOrigin{0, 0, 0};
    DxfPresets presets;
    DxfPresets presets_backup;

    // Fills every setting. With defaults_only the registry and the model's
    // copy are left out, so the settings are the default preset's (or the
    // built-in ones) under the default name. A presets file that is missing
    // is created holding the default preset; one that exists but cannot be
    // read is reported and left alone.
    void LoadSettings(bool defaults_only);
    // Writes the current settings name to the registry and copies the
    // settings into the active model's attrib_export_dxf, making it when
    // missing. Does nothing in partner mode when skip_in_partner_mode is set.
    // False only when the attribute cannot be made.
    bool SaveSettings(bool skip_in_partner_mode);
};

// The presets file of the unit system in the program folder.
std::filesystem::path default_presets_file(int units);

}  // namespace export_dxf
