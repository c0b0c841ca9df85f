#pragma once
// The DXF export settings take part in the switch of the unit system: the
// switch loads the default preset of the new units (or the built-in values),
// stores it as the settings in force and forgets the Export DXF dialog's
// position.

namespace export_dxf {

inline constexpr const char* export_dxf_position_name = "ExportDXFDialog";

// Registers the reset with the options; the start of the layers calls it once.
void register_dxf_settings_reset();

}  // namespace export_dxf
