#pragma once
// A K-factor table: K-factors by bend angle (columns, degrees) and by inner
// radius over thickness (rows), with the lookup that interpolates between
// them and holds the nearest edge value outside the table.

#include <cstddef>
#include <vector>

namespace compensation {

struct KFactorGrid {
    std::vector<double> columns;             // bend angles in degrees, never falling
    std::vector<double> rows;                // r/t ratios, never falling
    std::vector<std::vector<double>> cells;  // cells[column][row]

    std::size_t column_count() const { return columns.size(); }
    std::size_t row_count() const { return rows.size(); }
    // Every column has one cell per row and there is at least one of each.
    bool is_complete() const;

    // The K-factor at ratio r/t and angle in degrees. Not-a-number arguments
    // give the neutral 1.0.
    double interpolate(double radius_over_thickness, double degrees) const;
};

// A grid of the given size with every cell at value.
KFactorGrid make_uniform_grid(std::vector<double> columns, std::vector<double> rows, double value);

}  // namespace compensation
