#pragma once
// The seam through which the flat-pattern exports lend the unfold engine
// their edge-to-contour conversion (lines and arcs in an export frame). The
// exports live above the engine, so they install their converter here; until
// one is installed the conversion answers nothing and callers use a
// contour's own edges, as they do whenever the conversion gives no edges.

#include <functional>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"

// The curve conversion settings of an export dialog.
struct ExportContourSettings {
    int ellipse_arcs = 4;     // arcs per ellipse (below 4 count as 4)
    int spline_mode = 1;      // 1 lines, 2 arcs and lines, else no output
    int spline_steps = 2;     // parameter steps over a spline (at least 2)
    double tolerance = 0.01;  // straightness, collinearity and arc fit
    double max_radius = 1e6;  // larger arcs are written as lines
};

// New line and arc edges (the caller's) for the loop's edges, every position
// carried by T.
using ExportContourBuilder =
    std::function<ENTITY_LIST(const ENTITY_LIST& edges, const SPAtransf& T, const ExportContourSettings& settings)>;

// Installs the converter (an empty function removes it).
void install_export_contour_builder(ExportContourBuilder builder);
bool export_contour_builder_installed();

// The installed converter's edges; an empty list when none is installed.
ENTITY_LIST build_export_contour(const ENTITY_LIST& edges, const SPAtransf& T, const ExportContourSettings& settings);
