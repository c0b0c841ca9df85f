#pragma once
// A curve divided into chords on a circular cone or cylinder gets an extra
// point exactly on the generator of the cut wherever one of its chords
// crosses it, so that no chord jumps across the cut of the development.

#include "unfold/conical/conical_develop_state.h"

class GeEllipse;
class GeSplineCurve;

// points: the division of the ellipse with the parameter step step.
GePointArray insert_seam_points(const GeEllipse& ellipse, const GePointArray& points, double step,
                                const ConicalDevelopState& state);
// points: the division of a closed spline into count points.
GePointArray insert_seam_points(const GeSplineCurve& spline, const GePointArray& points, int count,
                                const ConicalDevelopState& state);
