#pragma once

// Parameter curves of edges that wind once round a circular cylinder, such
// as the ellipse where a plane cuts it: the angle and the height along the
// axis are smooth in the edge's own parameter, so a quintic B-spline that
// matches them and their first two derivatives at short steps reproduces
// the edge far inside its tolerance. The engine's projection reaches the
// same by a general approximation that costs some thousand times more.
// Used only by the bridge's .cpp files; the engine's types stay there.

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <gp_Cylinder.hxx>

// The curve of `curve` (between first and last) in the cylinder's
// parameters, run at the curve's own parameter and checked against it in
// space to `on_surface`; null when the curve leaves the cylinder, passes
// its axis, or cannot be matched that closely. The angle starts in
// [0, 2 pi) and runs on without a jump.
Handle(Geom2d_BSplineCurve) pcurve_round_cylinder(const Handle(Geom_Curve) & curve, double first, double last,
                                                  const gp_Cylinder& cylinder, double on_surface);
