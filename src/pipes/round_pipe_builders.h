#pragma once

// The builders of the single-sheet round pipes: each turns its dialog's
// values (lengths in the document's units, angles in degrees) into one
// thickened pipe in the active document with its reference dimensions, in
// one kernel transaction. False, with the model unchanged, when the active
// view does not show the 3D model, a value is not finite or below the
// dialog's limits, or the geometry cannot be made. The builders show no
// message: the dialog says "Can't create pipe with these values".
//
// Measure choice: 0 the diameters are outside ones (the metal lies inside
// them), 1 middle ones, 2 inside ones.

#include "pipes/builder_frame.h"

#include <string>

namespace pipes {

// No02, the oblique cone: a frustum from the bottom circle Db at the origin
// to the top circle Dt whose centre is (dx, dy, h); `tilt` turns the top
// circle about the frame's y axis (the dialog passes 0).
bool CreatePipeObject02(double db, double dt, double dx, double dy, double h, double tilt, double t,
                        const RoundSplitFlags& splits, int measure);

// No05, the slant-cut pipe: a round tube whose ends are cut by planes
// sloped by `slope_bottom` and `slope_top`, the top slope turned about the
// axis by `relative_angle`; h is the distance between the cut centres.
// Slopes of ±90 degrees would make the tube endless and are refused.
bool CreatePipeObject05(double d1, double d2, double x_offset, double y_offset, double h, double slope_bottom,
                        double slope_top, double relative_angle, double t, const RoundSplitFlags& splits, int measure);

// Why No05 of these values cannot be built, or empty: the bottom cut must
// lie below the top cut all round the tube. Planes that meet inside the
// tube (a slope near 90 degrees, or slopes too steep for the height) would
// leave a tube split along its length, however long, instead of a pipe.
std::string slant_cuts_refusal(double d1, double d2, double x_offset, double y_offset, double h,
                               double slope_bottom, double slope_top, double relative_angle);

// No05 with an elliptic section: extent d along x, ratio k of the y extent
// to the x extent.
bool CreatePipeObject05Elliptic(double d, double k, double x0, double y0, double h, double slope_bottom,
                                double slope_top, double relative_angle, double t, const RoundSplitFlags& splits,
                                int measure);

// The circle-to-circle transition: bottom circle Db in the base plane, top
// circle Dt centred at (dx, dy, h), its plane sloped about y and then
// rotated about its sloped x axis.
bool CreatePipeObjectCirCir(double dt, double db, double h, double slope, double rotate, double dx, double dy, double t,
                            const RoundSplitFlags& splits, int measure);

}  // namespace pipes
