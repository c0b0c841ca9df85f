#pragma once
// Cutting a closed face open at its seam, shared by cone and spline faces:
// the doubled seam line and every curve lying along the seam are dropped,
// and the points where the remaining boundary meets the seam are joined by
// one-line loops.

#include <functional>
#include <memory>
#include <vector>

#include "unfold/geometry/ge_surface.h"

#include "unfold/geometry/ge_line.h"

struct GeSeam {
    const GeLine* first = nullptr;  // the two overlapping seam lines
    const GeLine* second = nullptr;
    bool drop_lines = false;  // they share their end points
    std::function<bool(const GePoint4&)> on_seam;
    GePoint4 far_reference;                   // before every seam point, for ordering
    bool straight_splines_lie_on_it = false;  // a straight spline along the seam is dropped
};

// The first two lines of the boundary (loops and curves in order) of which
// the first overlaps the second within 1e-5, compared as they came from the
// model (source points) when use_source_points is set; as_compared receives
// the two lines so compared. False when there is none.
bool ge_find_seam_lines(const GeSurface& surface, bool use_source_points, const GeLine* lines[2],
                        GeLine as_compared[2]);

// The seam along the line through point with the unit direction, whose
// points lie within 1e-5 of it; the seam lines are dropped when they share
// their end points; far_distance back along it is the ordering reference.
GeSeam ge_seam_along(const GeLine* lines[2], const GeLine as_compared[2], const GePoint4& point,
                     const GeVector3& direction, double far_distance);

// The new loops: the cut loops in order, then the seam segments.
std::vector<std::unique_ptr<GeBoundedCurve>> ge_cut_at_seam(const GeSurface& surface, const GeSeam& seam);
