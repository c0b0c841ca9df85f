/*
 * Reduces, orders and numbers the collected points; adding a point does not update the lookup, so
 * numbers hold only after reduce_and_order.
 */
#include "export/contours_geo/writer/geo_point_list.h"

#include <algorithm>
#include <cmath>

namespace export_geo {

void GeoPointList::clear()
{
    points_.clear();
    lookup_.Clear();
}

void GeoPointList::reduce_and_order()
{
    PositionGrid kept_grid(geo_point_tolerance);
    std::vector<SPAposition> kept;
    kept.reserve(points_.size());
    for (const SPAposition& p : points_) {
        // Compares with kept points only: of x values 0, 0.8e-8 and 1.6e-8 the second goes, but
        // the third stays.
        if (kept_grid.FindFirst(p) >= 0)
            continue;
        kept_grid.Add(p);
        kept.push_back(p);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const SPAposition& a, const SPAposition& b) {
        if (std::fabs(a.x() - b.x()) >= geo_point_tolerance)
            return a.x() < b.x();
        return a.y() < b.y() && std::fabs(a.y() - b.y()) >= geo_point_tolerance;
    });
    points_ = std::move(kept);
    lookup_.Clear();
    for (const SPAposition& p : points_)
        lookup_.Add(p);
}

int GeoPointList::number_of(const SPAposition& p) const
{
    // Turns index 0 into number 1 and a miss, -1, into 0.
    return lookup_.FindFirst(SPAposition(p.x(), p.y(), 0.0)) + 1;
}

}  // namespace export_geo
