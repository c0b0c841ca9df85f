#pragma once
// The walk of one development pass over the face's loops: each curve is
// handed to the case's stages, arcs, ellipses and splines that the case
// does not develop whole being divided into chords first.

#include "unfold/conical/conical_case.h"

class GeSurface;

// Points per divided curve (Unfolder options; 4 each for a query).
struct CurvePointCounts {
    int spline = 24;
    int ellipse = 24;
    int arc = 24;
    int circle = 24;
};

CurvePointCounts read_curve_point_counts(bool query_only);

// Develops every curve of every loop in order; curve_counter runs on across
// loops and passes. False when a query met a full circle: the face closes
// around the axis (state.full_turn_out is set) and the call is answered.
bool develop_face_curves(const GeSurface& surface, ConicalCase& face_case, ConicalDevelopState& state,
                         const CurvePointCounts& counts, int& curve_counter);

// The surface's bend lines with their flags and marks; present only when
// they can be read and at least one mark is set.
void read_surface_bend_lines(const GeSurface& surface, SurfaceBendLines& lines);
