#include "compensation/k_factor_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace compensation {

namespace {

// The pair of neighbouring values around x: both ends are the nearest edge
// outside the range, so nothing is extrapolated.
std::pair<std::size_t, std::size_t> bracket(const std::vector<double>& values, double x)
{
    const std::size_t last = values.size() - 1;
    if (x <= values.front())
        return {0, 0};
    if (x >= values.back())
        return {last, last};
    // The last j with values[j] <= x < values[j + 1].
    const auto above = std::upper_bound(values.begin(), values.end(), x);
    const auto j = static_cast<std::size_t>(above - values.begin()) - 1;
    return {j, j + 1};
}

double blend(double x, double x0, double x1, double v0, double v1)
{
    if (x1 == x0)
        return v0;
    return v0 + (x - x0) * (v1 - v0) / (x1 - x0);
}

}  // namespace

bool KFactorGrid::is_complete() const
{
    if (columns.empty() || rows.empty() || cells.size() != columns.size())
        return false;
    return std::all_of(cells.begin(), cells.end(), [&](const auto& column) { return column.size() == rows.size(); });
}

double KFactorGrid::interpolate(double radius_over_thickness, double degrees) const
{
    if (std::isnan(radius_over_thickness) || std::isnan(degrees) || rows.empty() || columns.empty() ||
        cells.size() != columns.size())
        return 1.0;
    // Plain variables, not structured bindings: the lambda below captures them.
    const std::pair<std::size_t, std::size_t> row_pair = bracket(rows, radius_over_thickness);
    const std::size_t row_lo = row_pair.first;
    const std::size_t row_hi = row_pair.second;
    const auto [col_lo, col_hi] = bracket(columns, degrees);
    // Checked per lookup only for the two columns used, so a lookup stays cheap.
    if (cells[col_lo].size() != rows.size() || cells[col_hi].size() != rows.size())
        return 1.0;
    const auto along_rows = [&](std::size_t column) {
        return blend(radius_over_thickness, rows[row_lo], rows[row_hi], cells[column][row_lo], cells[column][row_hi]);
    };
    return blend(degrees, columns[col_lo], columns[col_hi], along_rows(col_lo), along_rows(col_hi));
}

KFactorGrid make_uniform_grid(std::vector<double> columns, std::vector<double> rows, double value)
{
    KFactorGrid grid;
    grid.cells.assign(columns.size(), std::vector<double>(rows.size(), value));
    grid.columns = std::move(columns);
    grid.rows = std::move(rows);
    return grid;
}

}  // namespace compensation
