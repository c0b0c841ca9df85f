#include "dimensions/geometry/snap_point_view_position.h"

#include "sketch/snap_point.h"

namespace dimensions {

bool get_snap_point_view_position(const snap_point* point, int view_type, SPAposition& position)
{
    position = SPAposition(0.0, 0.0, 0.0);
    if (point == nullptr)
        return false;
    SPAposition found;
    bool ok = false;
    if (view_type == 3)
        ok = point->get_ModelPosition(found);
    else if (view_type == 2)
        ok = point->get_LocalPosition(found);
    if (ok)
        position = found;
    return ok;
}

}  // namespace dimensions
