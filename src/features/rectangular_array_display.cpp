// Where a rectangular pattern places its four dimensions in both view types;
// the panel, the drags and showing them are every pattern's
// (pattern_feature.cpp).

#include "features/rectangular_array_feature.h"

#include "features/pattern_display.h"

#include <cmath>

// Distance X runs from the source's centre along the grid's X direction U,
// set off to the side away from the rows; Distance Y along the Y direction
// V, set off away from the columns. The start angle opens from the
// source's x axis to U, the fill angle from U to V. A distance of a single
// column or row, and the fill angle of a single row, only show their value.
void rectangular_array_feature::update_display()
{
    if (!get_ShowDisplayObjects() || get_Suppressed() || get_Invalid())
        return;
    dimension_rows_.unplace_all();
    std::array<PatternViewFrame, 2> frames;
    if (pattern_view_frames(get_SourceFeatures(), get_SourceObjects(), frames)) {
        const double offset = feature_dimension_offset();
        for (const PatternViewFrame& f : frames) {
            const SPAvector u = turned_about(f.x, f.normal, grid_.start_angle);
            const SPAvector v = turned_about(f.x, f.normal, grid_.start_angle + grid_.fill_angle);
            const SPAposition c = f.centre;
            dimension_rows_.place(f.view_type, distance_x_id, c, c + grid_.distance_x * u, -(f.normal * u), f.normal,
                                  offset);
            dimension_rows_.place(f.view_type, distance_y_id, c, c + grid_.distance_y * v, f.normal * v, f.normal,
                                  offset);
            const double leg_x = grid_.distance_x != 0.0 ? std::abs(grid_.distance_x) : 1.0;
            const double leg_y = grid_.distance_y != 0.0 ? std::abs(grid_.distance_y) : 1.0;
            dimension_rows_.place_angle(f.view_type, start_angle_id, {c, c + leg_x * f.x}, {c, c + leg_x * u}, c,
                                        -(f.normal * u), f.normal, offset);
            dimension_rows_.place_angle(f.view_type, fill_angle_id, {c, c + leg_y * u}, {c, c + leg_y * v}, c,
                                        f.normal * u, f.normal, offset);
            dimension_rows_.set_derived(f.view_type, distance_x_id, grid_.number_x < 2);
            dimension_rows_.set_derived(f.view_type, distance_y_id, grid_.number_y < 2);
            dimension_rows_.set_derived(f.view_type, fill_angle_id, grid_.number_y < 2);
        }
    }
    publish_Dimensions();
}
