#pragma once
// The bend lines a ruled spline face carries, developed into its flat face:
// both ends located on the ruling strip (bend lines sharing an end share its
// cell; each search starts from the cell of the bend line before), carried
// into the flat strip, trimmed to the flat outline and collected as the
// extra lines of a bending information. A bend line that cannot be located,
// developed or trimmed is left out; nothing here fails the development.

#include <memory>
#include <vector>

#include "unfold/spline/boundary_development.h"

class GeBendingInformation;
class GeBoundedCurve;
class GeSplineSurface;

struct SplineBendLineSettings {
    double location_tolerance = 0.4;
    double largest_location_tolerance = 10.0;
    double thickness = 0.0;     // recorded with every bend line (its magnitude)
    bool both_touched = false;  // a closed face's outline was closed along both end rulings
};

// Null when the face has no bend lines; otherwise the bending information
// with one extra line per bend line developed (possibly none).
std::unique_ptr<GeBendingInformation> develop_spline_bend_lines(GeSplineSurface& face, const DevelopmentStrips& strips,
                                                                const std::vector<int>& cell_pairs,
                                                                const GeBoundedCurve& flat_loop,
                                                                const SplineBendLineSettings& settings);
