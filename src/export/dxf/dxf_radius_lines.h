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
// per partner. Then each of the zone borders is a radius line under the
// same condition.
std::vector<RadiusLine> CollectRadiusLines(const std::vector<StraightEdge>& edges, const BendLineTable& bend_lines,
                                           double connection_tolerance,
                                           const std::vector<StraightEdge>& zone_borders = {});

// The straight edges (within the spline-curve tolerance) of the 2D bodies of
// the parts' plate objects, through their bodies' transforms. The copies
// that pattern and duplicate features make have no such bodies: their
// radius lines come from copy_zone_borders.
std::vector<StraightEdge> collect_radius_line_candidates(const std::vector<smpart*>& parts,
                                                         double spline_curve_tolerance);

// The borders of the bend zones of the copies' bend lines: each copy's line
// moved to either side in the XY plane by half the zone's developed width
// angle x (R + K T / 2), T the line's own thickness, else `thickness`.
std::vector<StraightEdge> copy_zone_borders(const std::vector<BendLineSource>& sources, double thickness);

}  // namespace export_dxf
