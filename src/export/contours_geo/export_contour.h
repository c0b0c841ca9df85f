#pragma once
// Turns the kernel edges of one loop of a flat face into new edges the GEO
// and DXF writers can express as plain lines and circular arcs: straight
// edges stay lines, circles and arcs become circles and arcs in the XY plane
// running counter-clockwise about +Z, ellipses become chains of arcs, and
// spline edges chains of lines, or of lines and arcs, within a tolerance.

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"

// How spline edges are converted.
inline constexpr int spline_to_lines = 1;
inline constexpr int spline_to_arcs_and_lines = 2;

// The loop's edges (loop order) as new edges, every position carried
// through T; the caller owns them. ellipseArcs (at least 4) arcs per
// ellipse; splineMode 1 or 2 (any other value drops spline edges);
// splineSteps (at least 2) parameter steps over a spline; tolerance for
// every straightness, collinearity and arc-fit test; arcs of a radius above
// maxRadius are written as lines. Elements that are not edges, and edges on
// other curves, give nothing.
ENTITY_LIST BuildExportContour(ENTITY_LIST edges, SPAtransf T, int ellipseArcs, int splineMode, int splineSteps,
                               double tolerance, double maxRadius);

// The curve conversion settings of an export dialog.
struct ExportContourSettings {
    int ellipse_arcs = 4;     // arcs per ellipse (below 4 count as 4)
    int spline_mode = 1;      // 1 lines, 2 arcs and lines, else no output
    int spline_steps = 2;     // parameter steps over a spline (at least 2)
    double tolerance = 0.01;  // straightness, collinearity and arc fit
    double max_radius = 1e6;  // larger arcs are written as lines
};

// The same conversion with the settings of an export dialog, for the flat
// sheets of the SAT and STEP exports (export/contours).
ENTITY_LIST build_export_contour(const ENTITY_LIST& edges, const SPAtransf& T, const ExportContourSettings& settings);
