#pragma once
// A plate outline of 200 sides with a sharp corner: the apex (0, 0) with
// an angle of 30 degrees, its bottom edge to (100, 0), up the square side
// to (100, 40), then 197 sides zigzagging back to (40, 23.094) on the
// apex's other side, which runs back to the apex. A flange over the whole
// bottom edge trims the apex's tip.

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/math/spa_position.h"

namespace flange_bench {

inline constexpr int sharp_outline_sides = 200;

inline std::vector<SPAposition> sharp_corner_outline()
{
    std::vector<SPAposition> corners{{0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}};
    const int zigzag_points = sharp_outline_sides - 2;
    const double end_x = 40.0, end_y = 40.0 * std::tan(std::numbers::pi / 6.0);
    for (int i = 0; i < zigzag_points; ++i) {
        const double f = static_cast<double>(i) / (zigzag_points - 1);
        const double out = i > 0 && i < zigzag_points - 1 && i % 2 == 1 ? 2.0 : 0.0;
        corners.emplace_back(100.0 + (end_x - 100.0) * f, 40.0 + (end_y - 40.0) * f + out, 0.0);
    }
    return corners;
}

}  // namespace flange_bench
