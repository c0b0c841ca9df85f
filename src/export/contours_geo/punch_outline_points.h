#pragma once
// The points of the punch outlines that the GEO point list must hold before
// the outlines refer to them by number: corners, arc centres and ends.

#include <vector>

#include "geometry/loop_shape/ge_loop_shape.h"
#include "platform/kernel/math/spa_position.h"

// Appends, record by record in the given order, the points its outline will
// look up (centres already in the export frame). Formed punches (codes 4 to
// 10) add points only when their outlines are drawn. Nothing is tested for
// points already in the list: the list is reduced once before writing.
void AddPunchOutlinePoints(const GeLoopShapeArray& records, bool drawFormingOutlines, std::vector<SPAposition>& points);
