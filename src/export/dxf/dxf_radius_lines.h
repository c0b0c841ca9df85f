#pragma once
// Radius lines: the borders of the bend zones, found where straight edges of
// the exported flats' 2D bodies lie on each other.

#include "export/dxf/dxf_bend_lines.h"
#include "export/dxf/dxf_flat_pattern_drawing.h"

#include <vector>

class smpart;

namespace export_dxf {

struct StraightEdge {
    SPAposition start, end;  // model space
};

// For each edge a, in order, the common stretch with every other edge b
// that is collinear with it and overlaps it (within connection_tolerance) is
// a radius line, unless it overlaps a bend line of the table or a radius
// line already found; b is then used up. Each edge gives at most one line
// per partner.
std::vector<RadiusLine> CollectRadiusLines(const std::vector<StraightEdge>& edges, const BendLineTable& bend_lines,
                                           double connection_tolerance);

// The straight edges (within the spline-curve tolerance) of the 2D bodies of
// the parts' plate objects, through their bodies' transforms. The 2D bodies
// of the copies that pattern and duplicate features make are not read, so
// the copies' radius lines are left out.
std::vector<StraightEdge> collect_radius_line_candidates(const std::vector<smpart*>& parts,
                                                         double spline_curve_tolerance);

}  // namespace export_dxf
