#pragma once
// A 90 degree flange 30 long on the back edge of a plate made by
// PlateWindowGl (the top edge whose middle stands at (50, plate width)),
// the part regenerated after it: where the window tests put a flange and
// its sketch. A test sets what else it chooses (the length method, the
// sketch's origin) in `adjust`.

#include <functional>

#include "model/objects/part_regeneration.h"
#include "model/part/smpart.h"
#include "plate_top_edge_gl.h"
#include "tools/flange_creation.h"

namespace shell_test {

// The flange 60 wide in the middle of the edge, with a rectangular relief of
// gap 2 and depth 2 at each end: an `adjust` for back_edge_flange.
inline void middle_flange_with_relief(flange_creation::Request& request)
{
    request.relief_method = flange_creation::relief_rectangular;
    request.position_mode = 1;
    request.first = 60.0;
    request.relief_gap = 2.0;
    request.relief_depth = 2.0;
}

inline flange_creation::Result back_edge_flange(smpart* part, double plate_width,
                                                const std::function<void(flange_creation::Request&)>& adjust = {})
{
    flange_creation::Request request;
    if (!flange_creation::request_edge(plate_top_edge_at(part, 50.0, plate_width), request)) {
        flange_creation::Result none;
        none.why = "the plate's back edge was not found";
        return none;
    }
    request.angle_degrees = 90.0;
    request.flat_length = 30.0;
    if (adjust)
        adjust(request);
    flange_creation::Result made = flange_creation::apply(request);
    if (made.ok)
        (void)regenerate_part(part);
    return made;
}

}  // namespace shell_test
