#include "dialogs/panels/pattern_bars.h"

#include <QCheckBox>
#include <QLineEdit>

#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"

namespace dialogs {
namespace {

using Kind = PanelField::Kind;
using Click = PanelField::Click;
using polar = polar_array_feature;
using grid = rectangular_array_feature;

constexpr double largest_value = 999999.0;

PanelField flag(const char* label, int parameter, Click click) { return {label, parameter, Kind::flag, 0, click}; }

// Counts step by one from 1; store writes the panel at each step.
PanelField count(const char* label, int parameter, bool store = false)
{
    return {label, parameter, Kind::integer, 0, Click::apply, {true, store, false, 1.0, largest_value}};
}

// Lengths and angles step from 0: by the sketch snap, or in angle mode by
// one degree.
PanelField real(const char* label, int parameter, bool angle = false, int setter_flag = 0)
{
    return {label, parameter, Kind::real, setter_flag, Click::apply, {true, false, angle, 0.0, largest_value}};
}

// Grid and Full circle write the panel's values at once (the enabling
// follows them) but leave the regeneration to Apply; the ring count is
// written at each spin step for the same reason. The angles step by the
// sketch snap like lengths.
std::vector<PanelField> circular_fields()
{
    return {flag("Grid", polar::grid_id, Click::save),
            count("Nb Rings", polar::rings_id, true),
            count("Elem/ring", polar::elements_id),
            real("Distance", polar::ring_distance_id),
            flag("Rotate", polar::rotate_id, Click::wait),
            real("Start angle", polar::start_angle_id),
            real("Fill Angle", polar::fill_angle_id),
            flag("Hex symmetry", polar::hex_symmetry_id, Click::wait),
            flag("Full circle", polar::full_circle_id, Click::save)};
}

// The distances ask the setter to snap them to the sketch grid; the angles
// step by a degree. Fit distance applies and regenerates at once.
std::vector<PanelField> rectangular_fields()
{
    return {count("Number X", grid::number_x_id),
            count("Number Y", grid::number_y_id),
            real("Distance X", grid::distance_x_id, false, 1),
            real("Distance Y", grid::distance_y_id, false, 1),
            real("Start Angle", grid::start_angle_id, true),
            real("Fill Angle", grid::fill_angle_id, true),
            flag("Hex symmetry", grid::hex_symmetry_id, Click::wait),
            flag("Fit distance", grid::fit_distance_id, Click::apply)};
}

}  // namespace

CircularPatternEnabling circular_pattern_enabling(bool grid_on, bool full_circle, int rings)
{
    CircularPatternEnabling e;
    e.fill_angle = !full_circle && !grid_on;
    e.elements_and_full_circle = !grid_on;
    e.hex_symmetry = grid_on;
    e.distance_and_start_angle = rings != 1 || grid_on;
    return e;
}

CCircularPatternBar::CCircularPatternBar(QWidget* parent) : CFeatureParametersBar(circular_fields(), parent) {}

bool CCircularPatternBar::accepts(const feature* shown) const { return is_polar_array_feature(shown); }

void CCircularPatternBar::refresh_enabling()
{
    const CircularPatternEnabling e =
        circular_pattern_enabling(box(polar::grid_id)->isChecked(), box(polar::full_circle_id)->isChecked(),
                                  field(polar::rings_id)->text().toInt());
    enable_parameter(polar::fill_angle_id, e.fill_angle);
    enable_parameter(polar::elements_id, e.elements_and_full_circle);
    enable_parameter(polar::full_circle_id, e.elements_and_full_circle);
    enable_parameter(polar::hex_symmetry_id, e.hex_symmetry);
    enable_parameter(polar::ring_distance_id, e.distance_and_start_angle);
    enable_parameter(polar::start_angle_id, e.distance_and_start_angle);
}

CRectangularPatternBar::CRectangularPatternBar(QWidget* parent) : CFeatureParametersBar(rectangular_fields(), parent)
{
}

bool CRectangularPatternBar::accepts(const feature* shown) const { return is_rectangular_array_feature(shown); }

}  // namespace dialogs
