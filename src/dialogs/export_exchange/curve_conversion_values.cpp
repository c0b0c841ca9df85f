/*
 * Copies the caller's values into a dialog and, after OK, back through the same references. One
 * list of pairs serves both directions.
 */
#include "dialogs/export_exchange/curve_conversion_values.h"

#include "dialogs/export_common/dialog_curve_conversion_settings.h"

namespace dialogs {

void edit_curve_conversion(QWidget* parent, const CurveConversionValues& v)
{
    CDialogCurveConversionSettings dialog(parent);
    // A value added here travels both ways. The lambda is generic because the pairs are int or
    // double.
    auto pass = [&](auto each) {
        each(v.ellipse_arcs, dialog.m_intEllipseArcs);
        each(v.ellipse_arcs_step, dialog.m_intEllipseArcsStep);
        each(v.spline_conversion, dialog.m_intSplineConversion);
        each(v.spline_points, dialog.m_intSplineControlPoints);
        each(v.spline_points_step, dialog.m_intSplineControlPointsStep);
        each(v.spline_tolerance, dialog.m_dblSplineTolerance);
        each(v.spline_tolerance_step, dialog.m_dblSplineToleranceStep);
        each(v.max_arc_radius, dialog.m_dblMaxArcRadius);
        each(v.max_arc_radius_step, dialog.m_dblMaxArcRadiusStep);
    };
    pass([](auto& value, auto& field) { field = value; });
    // After Cancel this pass is skipped, so the caller's values stay untouched.
    if (dialog.exec() == QDialog::Accepted)
        pass([](auto& value, auto& field) { value = field; });
}

}  // namespace dialogs
