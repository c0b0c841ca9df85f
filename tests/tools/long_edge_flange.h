#pragma once
// The flange tool's request that most flange tests start from: on the
// 100 x 50 plate of flange_plate.h, a 90 degree flange 30 long (measured
// along the flange) over the whole long top edge, from (100, 50) to
// (0, 50); the tool's other choices as a new request holds them.

#include "flange_plate.h"
#include "tools/flange_creation.h"

namespace flange_test {

inline flange_creation::Request long_edge_flange_request(const Plate& plate)
{
    flange_creation::Request request;
    request.flat = plate.flat();
    request.start = corner(plate, 100, 50);
    request.end = corner(plate, 0, 50);
    request.angle_degrees = 90.0;
    request.flat_length = 30.0;
    request.length_method = 2;
    return request;
}

}  // namespace flange_test
