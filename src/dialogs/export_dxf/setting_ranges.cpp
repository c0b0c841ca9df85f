/*
 * Compares each setting with the range the dialogs allow and copies the default over those that
 * fail. Settings with the same rule share a list of member pointers, and the rest are tested one
 * by one. All tests go through one Resetter, which also collects the names of the settings it
 * changed. Settings are judged singly, so no test depends on the result of another.
 */
#include "dialogs/export_dxf/setting_ranges.h"

#include <cmath>

namespace dialogs {

namespace {

using S = ExportDxfSettings;
constexpr double smallest_setting_value = 1e-8;
constexpr double smallest_table_value = 0.0001;
constexpr double largest_table_value = 999999;

int S::*const colour_settings[] = {&S::m_intContourColor,       &S::m_intBendUpColor,       &S::m_intBendDownColor,
                                   &S::m_intRadiusColor,        &S::m_intBendAngleColor,    &S::m_intDimensionLineColor,
                                   &S::m_intDimensionTextColor, &S::m_intOriginMarkerColor, &S::m_intBoundingBoxColor,
                                   &S::m_intInnerContourColor};
// Values that must be above 1e-8.
double S::*const positive_settings[] = {
    &S::m_dblTextSize,           &S::m_dblTextSizeStep,     &S::m_dblMarkerLength,
    &S::m_dblBendWaistReduction, &S::m_dblSplineTolerance,  &S::m_dblSplineToleranceStep,
    &S::m_dblMaxArcRadius,       &S::m_dblMaxArcRadiusStep, &S::m_dblPunchTextFactor};
// Values of the Dimension and Punch Table Settings dialog: 0.0001 to 999999.
double S::*const table_settings[] = {
    &S::m_dblDimensionOffset, &S::m_dblOriginMarkerSize, &S::m_dblPunchTableMaxLength,  &S::m_dblWidthFactorPosition,
    &S::m_dblWidthFactorX,    &S::m_dblWidthFactorY,     &S::m_dblWidthFactorDimension, &S::m_dblWidthFactorAngle};
double S::*const offset_settings[] = {&S::m_dblBendUpTextOffset, &S::m_dblBendDownTextOffset};

// Holds references to the caller's settings and to the defaults and rows of the running call, so
// it must not outlive that call.
struct Resetter {
    S& settings;
    const S& defaults;
    const std::vector<const DxfSettingRow*>& rows;
    std::vector<std::string> changed;

    // T is int or double, and the row's variant is asked for that same pointer type, so a double
    // row is passed over for an int member. A member without a row is still reset, but its name is
    // not returned.
    template <class T>
    void reset_if(T S::*member, bool outside)
    {
        if (!outside)
            return;
        settings.*member = defaults.*member;
        for (const DxfSettingRow* row : rows)
            if (const auto* held = std::get_if<T S::*>(&row->field); held != nullptr && *held == member)
                changed.emplace_back(row->member);
    }
};

}  // namespace

std::vector<std::string> reset_out_of_range_settings(ExportDxfSettings& settings, int units)
{
    S defaults;
    // The defaults depend on the unit system, so they must be set before the first test copies
    // from them.
    defaults.set_defaults(units);
    std::vector<const DxfSettingRow*> rows;
    for (const DxfSettingRow& row : export_dxf_setting_rows())
        rows.push_back(&row);
    Resetter r{settings, defaults, rows, {}};
    for (int S::*member : colour_settings)
        r.reset_if(member, settings.*member < 1 || settings.*member > 7);
    // The negated comparison also catches NaN, for which every comparison is false. Infinity would
    // pass the lower bound, so isfinite rejects it; the table values need no such call because
    // their upper bound does that.
    for (double S::*member : positive_settings)
        r.reset_if(member, !(settings.*member >= smallest_setting_value) || !std::isfinite(settings.*member));
    for (double S::*member : table_settings)
        r.reset_if(member, !(settings.*member >= smallest_table_value && settings.*member <= largest_table_value));
    // Zero is allowed here, unlike in the positive settings.
    for (double S::*member : offset_settings)
        r.reset_if(member, !(settings.*member >= 0) || !std::isfinite(settings.*member));
    const int precision = settings.m_intBendAnglePrecision;
    r.reset_if(&S::m_intBendAnglePrecision, precision < 0 || precision > 4);
    r.reset_if(&S::m_intCircleLines, settings.m_intCircleLines < 3);
    // The count must be a multiple of four: 8 stays, while 6 and 0 are reset.
    r.reset_if(&S::m_intEllipseArcs, settings.m_intEllipseArcs < 4 || settings.m_intEllipseArcs % 4 != 0);
    r.reset_if(&S::m_intEllipseArcsStep, settings.m_intEllipseArcsStep < 1);
    r.reset_if(&S::m_intSplineConversion, settings.m_intSplineConversion != 1 && settings.m_intSplineConversion != 2);
    r.reset_if(&S::m_intSplineControlPoints, settings.m_intSplineControlPoints < 2);
    r.reset_if(&S::m_intSplineControlPointsStep, settings.m_intSplineControlPointsStep < 1);
    r.reset_if(&S::m_intPunchTableMaxRows,
               settings.m_intPunchTableMaxRows < 1 || settings.m_intPunchTableMaxRows > largest_table_value);
    const int mode = settings.m_intPunchTableLengthMode;
    r.reset_if(&S::m_intPunchTableLengthMode, mode != 10 && mode != 20 && mode != 30 && mode != 40);
    r.reset_if(&S::m_intPunchTableSort, settings.m_intPunchTableSort != 10 && settings.m_intPunchTableSort != 20);
    // The list is a member of r, not a local variable, so without the move it would be copied.
    return std::move(r.changed);
}

}  // namespace dialogs
