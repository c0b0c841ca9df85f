#pragma once

// The four dimension lines of a dimension system, from its frame and its
// measure point: dX from the origin along X to c, dY from c along Y to d, dZ
// from d to the measure point, and L straight from the origin to the measure
// point; and which of them a system shows.

#include <array>

#include "dimensions/systems/system_display_seam.h"
#include "dimensions/systems/system_frame.h"

namespace dimensions {

// Lines 31 (dX), 32 (dY), 33 (dZ), 34 (L) in this order; local is the
// measure point in frame coordinates.
std::array<SystemDimensionLine, 4> system_dimension_lines(const SPAposition& origin, const SPAposition& measure_point,
                                                          const system_axes& axes, const SPAvector& local);

struct ShownDimensionLine {
    bool shown = false;
    int text_kind = 0;
};

// A stored system shows only the measured line, as a plain value; a free one
// all four with their prefixes while its "Dimensions" switch is on.
std::array<ShownDimensionLine, 4> shown_dimension_lines(bool stored, bool show_dimensions, int measured_parameter);

}  // namespace dimensions
