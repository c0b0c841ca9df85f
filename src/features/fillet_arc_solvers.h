#pragma once

// The fillet of a corner that has a circular arc for one or both of its
// edges, solved in model space. An arc side is its centre, the normal about
// which it turns away from the corner, its radius and how far it may be
// followed from the corner; a line side its corner end and far end.
// Candidate centres are tried in a fixed order (outer offsets before inner
// ones) and the first that touches both edges inside their usable lengths
// wins. The radius is never changed.

#include "features/corner_rounding.h"

struct FilletArcSide {
    SPAposition centre;
    SPAunit_vector normal;
    double radius = 0.0;
    SPAunit_vector corner_radial;  // unit(corner - centre)
    // The turn about the normal from the corner to the arc's far end; an
    // arc known only by centre and normal may be followed all round.
    double sweep = 0.0;
};

struct FilletLineSide {
    SPAposition corner;
    SPAposition far;
};

// A full turn: the sweep of an arc whose far end is not known.
double open_arc_sweep();

// The arc side of a corner from the arc's centre, oriented normal and the
// corner; false when the corner sits on the centre.
bool make_arc_side(const SPAposition& centre, const SPAunit_vector& normal, const SPAposition& corner, double sweep,
                   FilletArcSide& side);

// The turn from a to b about the normal, in [0, 2 pi).
double turn_about(const SPAvector& a, const SPAvector& b, const SPAunit_vector& normal);

// An arc and a line meeting at a corner; the line's far end is pulled back
// by pull_back before the tangent point must lie on it.
bool solve_fillet_arc_line(const FilletArcSide& arc, const FilletLineSide& line, double radius, double pull_back,
                           SPAposition& line_tangent, SPAposition& arc_tangent, SPAposition& centre);

// Two arcs meeting at a corner.
bool solve_fillet_arc_arc(const FilletArcSide& arc1, const FilletArcSide& arc2, double radius,
                          SPAposition& arc1_tangent, SPAposition& arc2_tangent, SPAposition& centre);

// The same on stored data (model space, no transform applied): the line
// as its corner point and the vector to its far end, the arc as its centre
// and oriented normal. The normal of the result is (line tangent - centre)
// x (arc tangent - centre). Without the arc's own sweep it may be followed
// all round, and a candidate far from the corner can then be taken for the
// fillet: a caller that knows the sweep passes it.
bool compute_fillet_arc_line(const SPAposition& line_corner, const SPAvector& line_vector,
                             const SPAposition& arc_centre, const SPAvector& arc_normal, double radius,
                             SPAposition& line_tangent, SPAposition& arc_tangent, SPAposition& centre,
                             SPAunit_vector& normal, double arc_sweep = open_arc_sweep());

// Two arcs meeting at the corner position; the normal of the result is
// (arc 1 tangent - centre) x (arc 2 tangent - centre). The sweeps as above.
bool compute_fillet_arc_arc(const SPAposition& corner, const SPAposition& arc1_centre, const SPAvector& arc1_normal,
                            const SPAposition& arc2_centre, const SPAvector& arc2_normal, double radius,
                            SPAposition& arc1_tangent, SPAposition& arc2_tangent, SPAposition& centre,
                            SPAunit_vector& normal, double arc1_sweep = open_arc_sweep(),
                            double arc2_sweep = open_arc_sweep());
