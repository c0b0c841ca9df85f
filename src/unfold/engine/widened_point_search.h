#pragma once
// Finding a 3D point of one surface in that surface's point list. The
// connection tolerance is the start; a face whose loops were closed over
// wider gaps is searched again with its gap, and a face so small that
// several of its points fall within the tolerance is searched again with a
// tenth of its shortest curve.

#include "unfold/geometry/ge_surface.h"

struct WidenedPointMatch {
    int index = -1;  // the last matching point; -1 when none
    int count = 0;   // how many points matched
    bool IsUnique() const { return count == 1; }
};

WidenedPointMatch find_point_widened(const GePointArray& points, const GePoint4& p, const GeSurface& owner,
                                     double connection_tolerance);
