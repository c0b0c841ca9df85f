#pragma once

// The builders of the transitions between rectangular and round duct ends:
// each turns its dialog's values (lengths in the document's units) into one
// pipe in the active document whose body is the pieces of the transition
// sewn and thickened as one (the walls meeting square at sharp corners),
// with the reference dimensions, in one kernel transaction. A refusal or failure leaves the
// model exactly as it was and shows no message: the dialog says "Can't
// create pipe with these values". Every builder refuses values that are
// not finite, sizes below the dialogs' limits, a corner radius below 1e-8
// or above half a side it rounds, and a measure choice outside 0..2.
//
// Measure choice: 0 the sizes are outside ones, 1 middle ones, 2 inside
// ones.

#include "pipes/transition_pieces.h"

namespace pipes {

// No08, round on rectangle: from the L x W rectangle with corner radius R
// in the base plane to the circle of diameter D centred at (X, Y, H): four
// conical corner pieces and four flat triangles, thickened against their
// outward normals.
bool CreatePipeObject08(double length, double width, double radius, double diameter, double dx, double dy,
                        double height, double t, const TransitionSplitFlags& splits, int measure);

// No09, rectangle to rectangle: four flat walls from the Lb x Wb rectangle
// in the base plane to the Lt x Wt rectangle centred at (X, Y, H); a wall
// whose flag is set is made of two halves 2e-5 apart, a corner whose flag
// is not set is rounded with `radius`. Thickened along the outward normals.
// The outcome carries the kernel's reason when the build fails;
// CreatePipeObject09 shows that reason in an "ACIS Error" box as well.
outcome build_pipe_object_09(double lb, double wb, double radius, double lt, double wt, double dx, double dy,
                             double height, double t, const TransitionSplitFlags& splits, int measure);
bool CreatePipeObject09(double lb, double wb, double radius, double lt, double wt, double dx, double dy, double height,
                        double t, const TransitionSplitFlags& splits, int measure);

// The sizes a rounded duct is built with after the measure choice has moved
// the entered ones to the outer surface.
struct RoundedDuctSizes {
    double lb = 0.0;
    double wb = 0.0;
    double rb = 0.0;
    double lt = 0.0;
    double wt = 0.0;
    double rt = 0.0;
};

// The working sizes of the rounded duct; with `full_round` the ends stay
// half circles (each radius half its width).
RoundedDuctSizes rounded_duct_working_sizes(double lb, double wb, double rb, double lt, double wt, double rt,
                                            double dx, double dy, double height, double t, int measure,
                                            bool full_round);

// Whether both ends are obrounds (width twice the radius, length more),
// which the full-round builder serves.
bool is_full_round_duct(double lb, double wb, double rb, double lt, double wt, double rt);

// The rounded rectangle to rounded rectangle duct: four corner pieces
// ruled between the corner arcs and four flat sides, thickened against
// their outward normals.
bool CreatePipeObjectRecRec(double lb, double wb, double rb, double lt, double wt, double rt, double dx, double dy,
                            double height, double t, const TransitionSplitFlags& splits, int measure);

// The obround to obround duct: two half-round ends and two flat long sides;
// flags 1 and 5 split the ends, 3 and 7 the sides.
bool CreatePipeObjectRecRecFullRound(double lb, double wb, double rb, double lt, double wt, double rt, double dx,
                                     double dy, double height, double t, const TransitionSplitFlags& splits,
                                     int measure);

}  // namespace pipes
