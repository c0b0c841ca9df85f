#pragma once
// The curve conversion of the SAT and STEP exports' flat bodies: every
// horizontal planar face becomes a new flat sheet bounded only by lines and
// arcs (ellipses split into arcs, splines turned into lines or arcs), its
// inner loops cut out as holes, by the exports' contour conversion
// (export_contour.h).

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"

class ENTITY;

// Adds to bodies one new sheet (the caller's) per planar face of body whose
// normal in model coordinates is +Z or -Z; body is left unchanged. No
// faces, or a non-body, add nothing. ellipse_arcs arcs per ellipse (at least
// 4), spline_mode 1 lines or 2 arcs and lines, spline_points parameter steps
// over a spline, spline_tolerance the fit tolerance, arcs above
// max_arc_radius written as lines.
outcome convert_flat_body_curves(ENTITY_LIST& bodies, ENTITY* body, int ellipse_arcs, int spline_mode,
                                 int spline_points, double spline_tolerance, double max_arc_radius);
