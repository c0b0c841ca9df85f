#pragma once
// The points a spline of a cone or cylinder is developed through. Its
// chords become the developed contour (or the points of the spline that
// replaces them), so they must not stray from the curve by more than the
// contour may.

#include "unfold/geometry/ge_point_array.h"

class GeSplineCurve;

// Shops cut along the developed contour: a spline's chords may stray from
// it by no more than this (model units, millimetres).
inline constexpr double developed_chord_sag = 0.01;

// The division of a spline into at least `count` points, evenly in its
// parameter, whose chords stay within `sag` of the curve; count becomes the
// number of points taken. A curve that keeps its own samples answers with
// them whatever the count and is taken as it is.
GePointArray divide_spline_within_sag(const GeSplineCurve& spline, int& count, double sag);
