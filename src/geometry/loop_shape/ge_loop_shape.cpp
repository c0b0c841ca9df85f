/*
 * Sets up and adjusts the record of one hole or punch hit. A new record starts with sizes and
 * tolerance from the loaded options, or from the option table's defaults when there are none.
 * Angles that are set or turned later pass through one snapping function, so nearly exact
 * multiples of 45 are stored as exact ones.
 */
#include "geometry/loop_shape/ge_loop_shape.h"

#include <cmath>
#include <string_view>
#include <variant>

#include "options/option_table.h"
#include "options/options_holder.h"

namespace {

// The millimetre default of an option row, for records made before any
// options are loaded (tests, batch runs).
template <class Page>
double default_of(std::string_view key)
{
    const auto* row = options::find_row(Page::Rows(), key);
    return row != nullptr ? std::get<double>(row->millimeters) : 0.0;
}

constexpr double angle_snap_tolerance = 1e-8;
constexpr double min_tolerance = 1e-8;

}  // namespace

double snap_shape_angle(double angle, double tolerance)
{
    for (int step = 0; step <= 8; ++step) {
        const double target = 45.0 * step;
        // With tolerance 1e-8, 44.999999999 becomes 45 and 359.999999999 matches step 8, which is
        // returned as 0 so that a full turn and no turn are stored alike.
        if (std::fabs(angle - target) < tolerance)
            return step == 8 ? 0.0 : target;
    }
    return angle;
}

GeLoopShape::GeLoopShape()
{
    if (COptionsHolder::HasGeneral()) {
        const COptionsDesigner& designer = COptionsHolder::GetDesigner();
        diameter = designer.m_dblPunchDiameter;
        length = designer.m_dblPunchSizeX;
        width = designer.m_dblPunchSizeY;
        tolerance = COptionsHolder::GetUnfolder().GetSplineArcTolerance();
    } else {
        // Static, so each table lookup runs once, for the first record made without options.
        static const double default_diameter = default_of<COptionsDesigner>("m_dblPunchDiameter");
        static const double default_length = default_of<COptionsDesigner>("m_dblPunchSizeX");
        static const double default_width = default_of<COptionsDesigner>("m_dblPunchSizeY");
        static const double default_tolerance = default_of<COptionsUnfolder>("m_dblSplineArcTolerance");
        diameter = default_diameter;
        length = default_length;
        width = default_width;
        tolerance = default_tolerance;
    }
}

void GeLoopShape::SetTolerance(double value) { tolerance = value > min_tolerance ? value : min_tolerance; }

void GeLoopShape::SetAngle(double value) { angle = snap_shape_angle(value, angle_snap_tolerance); }

void GeLoopShape::TurnQuarter()
{
    if (kind != ge_shape_rectangle)
        return;
    std::swap(length, width);
    double turned = angle + 90.0;
    // An angle of 300 becomes 390 and then 30. Exactly 360, from 270, is left alone here and
    // becomes 0 in the snap below.
    if (turned > 360.0)
        turned -= 360.0;
    angle = snap_shape_angle(turned, angle_snap_tolerance);
}

void GeLoopShape::Transform(const SPAtransf& transform) { centre = centre * transform; }

bool GeLoopShape::IsSquare() const { return std::fabs(length - width) < ge_size_tolerance; }
