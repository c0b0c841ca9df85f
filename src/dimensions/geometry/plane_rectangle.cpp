#include "dimensions/geometry/plane_rectangle.h"

#include "geometry/vector/vector_geometry.h"

#include <algorithm>

namespace dimensions {

namespace {

// Far beyond any model, and negative for the maxima: a rectangle of
// positions that all lie on one side of the plane's origin must not be
// stretched back to reach it.
constexpr double far_away = 9.99e25;

}  // namespace

bool compute_plane_rectangle(const std::vector<SPAposition>& first, const std::vector<SPAposition>& second,
                             const SPAposition& O, const SPAunit_vector& X, const SPAunit_vector& Y,
                             SPAposition& corner1, SPAposition& corner2, SPAposition& corner3, SPAposition& corner4)
{
    corner1 = corner2 = corner3 = corner4 = O;
    if (first.empty() || second.empty())
        return false;

    const SPAunit_vector n = normalise(X * Y);
    double min_x = far_away;
    double min_y = far_away;
    double max_x = -far_away;
    double max_y = -far_away;
    const auto cover = [&](const std::vector<SPAposition>& positions) {
        for (const SPAposition& position : positions) {
            const SPAvector in_plane = project_point_to_plane(position, O, n) - O;
            const double x = in_plane % X;
            const double y = in_plane % Y;
            min_x = std::min(min_x, x);
            min_y = std::min(min_y, y);
            max_x = std::max(max_x, x);
            max_y = std::max(max_y, y);
        }
    };
    cover(first);
    cover(second);

    corner1 = O + min_x * X + min_y * Y;
    corner2 = O + max_x * X + min_y * Y;
    corner3 = O + max_x * X + max_y * Y;
    corner4 = O + min_x * X + max_y * Y;
    return true;
}

}  // namespace dimensions
