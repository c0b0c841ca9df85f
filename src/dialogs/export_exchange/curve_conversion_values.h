#pragma once
// The nine curve-conversion values an export dialog keeps, edited in the
// Curve Conversion Settings dialog: they go in before it opens and come
// back only after OK.

class QWidget;

namespace dialogs {

struct CurveConversionValues {
    int& ellipse_arcs;
    int& ellipse_arcs_step;
    int& spline_conversion;  // 1 lines, 2 arcs
    int& spline_points;
    int& spline_points_step;
    double& spline_tolerance;
    double& spline_tolerance_step;
    double& max_arc_radius;
    double& max_arc_radius_step;
};

void edit_curve_conversion(QWidget* parent, const CurveConversionValues& values);

}  // namespace dialogs
