#include "dialogs/panels/pattern_bars.h"

#include "features/polar_array_feature.h"
#include "features/rectangular_array_feature.h"

namespace dialogs {
namespace {

using Kind = PanelField::Kind;
using polar = polar_array_feature;
using grid = rectangular_array_feature;

std::vector<PanelField> circular_fields()
{
    return {{"Grid", polar::grid_id, Kind::flag},
            {"Nb Rings", polar::rings_id, Kind::integer},
            {"Elem/ring", polar::elements_id, Kind::integer},
            {"Distance", polar::ring_distance_id, Kind::real},
            {"Rotate", polar::rotate_id, Kind::flag},
            {"Start angle", polar::start_angle_id, Kind::real},
            {"Fill Angle", polar::fill_angle_id, Kind::real},
            {"Hex symmetry", polar::hex_symmetry_id, Kind::flag},
            {"Full circle", polar::full_circle_id, Kind::flag}};
}

// The distances ask the setter to snap them to the sketch grid.
std::vector<PanelField> rectangular_fields()
{
    return {{"Number X", grid::number_x_id, Kind::integer},
            {"Number Y", grid::number_y_id, Kind::integer},
            {"Distance X", grid::distance_x_id, Kind::real, 1},
            {"Distance Y", grid::distance_y_id, Kind::real, 1},
            {"Start Angle", grid::start_angle_id, Kind::real},
            {"Fill Angle", grid::fill_angle_id, Kind::real},
            {"Hex symmetry", grid::hex_symmetry_id, Kind::flag},
            {"Fit distance", grid::fit_distance_id, Kind::flag}};
}

}  // namespace

CCircularPatternBar::CCircularPatternBar(QWidget* parent) : CFeatureParametersBar(circular_fields(), parent) {}

bool CCircularPatternBar::accepts(const feature* shown) const { return is_polar_array_feature(shown); }

CRectangularPatternBar::CRectangularPatternBar(QWidget* parent) : CFeatureParametersBar(rectangular_fields(), parent)
{
}

bool CRectangularPatternBar::accepts(const feature* shown) const { return is_rectangular_array_feature(shown); }

}  // namespace dialogs
