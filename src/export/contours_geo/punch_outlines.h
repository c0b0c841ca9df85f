#pragma once
// The outline of a punch hit in the plane of the flat pattern, made of
// lines, counter-clockwise arcs or one full circle, with its box, centroid
// and area: what the GEO writer puts into a punch's contour record.

#include <string>

#include "export/contours_geo/contour_element.h"
#include "geometry/loop_shape/ge_loop_shape.h"

// The punch kind's display text ("Circular" ... "Countersink"), or "Punch"
// for a code that is none.
const char* punch_kind_text(int shape);
// Names a hit for a message: its name or kind text, and its centre.
std::string describe_punch(const GeLoopShape& record);

// Fills the outline of one record (centre in the export frame). Formed
// punches (codes 4 to 10) give no elements unless their outlines are drawn,
// and an unknown code gives none. False, with a message naming the punch,
// for a punch whose outline cannot be drawn (a polygon of fewer than three
// sides, an open louver's angle not below 90 degrees) or whose outer
// diameter the punching calculations cannot give ("not available").
bool BuildPunchOutline(const GeLoopShape& record, bool drawFormingOutlines, ContourOutline& outline,
                       std::string& message);

// Checks every record before anything is written; false with the message of
// the first one that cannot be drawn.
bool CheckPunchOutlines(const GeLoopShapeArray& records, bool drawFormingOutlines, std::string& message);
