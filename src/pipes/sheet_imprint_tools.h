#pragma once

// Cutting a sheet with a tool sheet and keeping one face of it, and the
// tool of flat strips along a polyline that such cuts use.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class BODY;

namespace pipes {

// Imprints the tool on the sheet (and the sheet on the tool) and replaces
// the sheet by a new body of the one face that holds `point` (inside or on
// its boundary), losing the rest. False, with the sheet as the imprint left
// it, for no sheet or tool, a failed imprint, or no face holding the point.
bool imprint_and_keep_face(BODY*& sheet, BODY* tool, const SPAposition& point);

// Flat strips, one per segment of the polyline, each reaching width/2 to
// either side of it along `across`, stitched into one sheet; a segment
// whose ends coincide is skipped. None for fewer than two points, or a
// strip that could not be made or joined (whatever was made is lost).
BODY* make_polyline_strip_tool(const std::vector<SPAposition>& points, const SPAunit_vector& across, double width);

}  // namespace pipes
