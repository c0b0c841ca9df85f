#pragma once
// The settings of the GEO export, kept in profile section "Export GEO" under
// the names of their members. Lengths are in the document's unit system,
// angles in degrees.

#include <string_view>

namespace export_geo {

inline constexpr std::string_view export_geo_section = "Export GEO";

// GEO colour codes (0 black, 1 white, 2 red ... 7 magenta) and line-type codes
// (0 solid, 1 dashed, 2 dotted, 3 dot-and-dash).
inline constexpr int geo_colour_count = 8;
inline constexpr int geo_line_type_count = 4;

struct GeoExportSettings {
    bool m_blnIncludeBendLines = true;
    int m_intContourLineColor = 1;
    int m_intContourLineType = 0;
    int m_intBendLineDownColor = 4;
    int m_intBendLineDownLineType = 1;
    int m_intBendLineUpColor = 4;
    int m_intBendLineUpLineType = 0;
    double m_dblPreAngleForHemBend = 30.0;
    double m_dblPreAngleForHemBendSnap = 1.0;
    bool m_blnCheckZBend = true;
    double m_dblThicknessFactorForZBend = 6.0;
    int m_intNbSegmentsForEllipse = 32;
    int m_intNbSegmentsForEllipseSnap = 1;
    int m_intSplineConverteringType = 2;
    int m_intNbPointsForSplines = 50;
    int m_intNbPointsForSplinesSnap = 1;
    double m_dblSplineTolerance = 0.05;
    double m_dblSplineToleranceSnap = 0.01;
    double m_dblMaxRadiusForArcs = 99999.0;
    double m_dblMaxRadiusForArcsSnap = 1.0;
    double m_dblDrawingAccuracy = 0.0001;
    bool m_blnPunchDrawPositiveContour = true;
    bool m_blnDrawBendWaist = false;
    double m_dblDrawBendWaistReduction = 15.0;

    // Every setting at its default for the unit system.
    void LoadDefaults(bool inches);
    // The defaults, then (unless defaults_only) the stored values. A stored
    // value that the dialogs could never produce (out of range, not finite)
    // reads as the default.
    void LoadSettings(bool inches, bool defaults_only = false);
    void SaveSettings() const;
};

// Whether a hem pre-angle lies in 0 up to but not including 180 (1e-8 tolerant).
bool is_valid_pre_angle(double degrees);

// The unit system of the General options: true for inches.
bool units_are_inches();

// Lets the options' unit switch reset the stored settings to the defaults of
// the new unit system and clear the Export GEO dialog's stored position.
// The application calls it once at start-up.
void register_geo_settings_reset();

}  // namespace export_geo
