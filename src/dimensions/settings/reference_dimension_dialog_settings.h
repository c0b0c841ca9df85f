#pragma once

// What the Reference Dimension dialog keeps between sessions: the location
// plane and offset, the type and display of the next new dimension and the
// two spin steps, in the profile section "DialogReferenceDimension", and the
// dialog's position ("Dlg position", "lngReferenceDimensionX"/"Y"). The
// values live here, below the dialog, so that the unit switch can reset them
// without a window.

#include <string_view>

namespace dimensions {

inline constexpr std::string_view reference_dimension_settings_section = "DialogReferenceDimension";
inline constexpr std::string_view reference_dimension_position_name = "ReferenceDimension";

// Display configuration bits the dialog switches.
inline constexpr int display_start_and_end_points = 1 | 2;
inline constexpr int display_show_plane = 32;

// The smallest spin step a stored value may give.
inline constexpr double smallest_offset_step = 1e-8;

struct ReferenceDimensionDialogSettings {
    int m_intRadioLocationXY = 0;
    double m_dblEditLocationOffset = 0.0;
    double m_dblLocationOffsetSnap = 1.0;
    int m_intRadioDimType = 0;
    int m_intDimensionDisplayConfig = 160;
    double m_dblDimensionSystemWantedSnap = 1.0;
    bool m_blnDlgBoxIsExpanded = true;

    // Every value to the default of the unit system in force; unless
    // defaults_only, then the stored values over them. A stored value out of
    // its range reads as the default.
    void LoadSettings(bool defaults_only);
    void SaveSettings() const;
    // Only the display configuration: the tool changes it on its own.
    void SaveDisplayConfig() const;
};

// Registers the settings with the unit switch; the start of the layers calls it.
void register_reference_dimension_settings_reset();

}  // namespace dimensions
