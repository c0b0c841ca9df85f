#pragma once
// A run of short lines that a curved-face developer made from one edge
// curve, given back as the circular arc (or full circle) the run lies on,
// when every point of the run is within the tolerance of one circle and the
// run turns one way about it. The arc runs from the first point to the last
// through the run, exactly through both ends, so the curves beside it still
// meet it. Nothing (null) when the run is no arc.

#include <memory>

#include "unfold/geometry/ge_point_array.h"

class GeCurve;

std::unique_ptr<GeCurve> developed_run_as_arc(const GePointArray& points, bool closed, double tolerance);
