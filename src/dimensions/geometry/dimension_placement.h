#pragma once

// Where a reference dimension's value comes from and where its text and
// lines go, for each dimension type, as plain functions on the kernel's
// value types. Positions and directions are in model coordinates, angles in
// radians. Outputs a function does not mention are left unchanged.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

namespace dimensions {

// Measuring direction of a linear dimension: the plane's X axis, its Y axis,
// or the direction from the first point to the second.
enum class LinearMode : int { horizontal = 0, vertical = 1, aligned = 2 };

// The keys held while the user drags a radius or diameter dimension: the
// control key freezes the angle, the shift key freezes the distance (and on
// a diameter snaps the angle to steps of 45 degrees). The caller reads the
// keyboard, so the geometry stays free of the user interface.
struct DimensionDragKeys {
    bool control = false;
    bool shift = false;
};

// A linear dimension between A and B in the plane through O spanned by the
// unit axes X and Y, with its text at L. Writes the position of L along the
// dimension line (from A) and the measured length; returns the signed offset
// of L from the dimension line, which is drawn on the lower of the two
// points' levels and counts negative towards the perpendicular. A mode
// outside the three known ones returns 0 and writes nothing.
double compute_linear_dimension(const SPAposition& A, const SPAposition& B, const SPAposition& L, int mode,
                                const SPAposition& O, const SPAunit_vector& X, const SPAunit_vector& Y,
                                double& along, double& length);

// A radius dimension on the arc about O with major direction u and minor
// direction v, running from start_angle to end_angle. P is replaced by its
// projection on the arc's plane. angle holds the current angle (from u, about
// unit(u x v)) and receives the new one; distance receives |P - O|. While
// interactive, a pointer outside the arc snaps to the nearer arc end, and the
// keys freeze or collapse the values as the drag keys say.
void place_radius_dimension(const SPAposition& O, const SPAunit_vector& u, const SPAunit_vector& v,
                            double start_angle, double end_angle, SPAposition& P, double& angle, double& distance,
                            bool interactive, DimensionDragKeys keys = {});

// A diameter dimension of the circle about O; as the radius dimension
// without the arc's ends, the shift key giving angles in steps of 45 degrees
// (truncated, so 44.9 degrees gives 0).
void place_diameter_dimension(const SPAposition& O, const SPAunit_vector& u, const SPAunit_vector& v, SPAposition& P,
                              double& angle, double& distance, bool interactive, DimensionDragKeys keys = {});

// The angle between the line P1-P2 and the line P3-P4 seen in the plane
// through O with unit normal n, its text at L. Writes the vertex where the
// lines meet, the angular position of L from the first line and the angle;
// returns the radius of L about the vertex, 0 when the lines do not meet
// (both angle outputs are then 0).
double compute_line_angle_dimension(const SPAposition& P1, const SPAposition& P2, const SPAposition& P3,
                                    const SPAposition& P4, const SPAposition& L, const SPAposition& O,
                                    const SPAunit_vector& n, SPAposition& vertex, double& angular_position,
                                    double& angle);

// The angle from direction u to direction v at the vertex V, its text at L
// (replaced by its projection on the plane of u and v through V). The
// angular position of L is clamped to the nearer leg when L lies outside the
// angle. Returns the radius of L about V; 0 with the outputs untouched when u
// and v are parallel.
double compute_vertex_angle_dimension(const SPAposition& V, const SPAunit_vector& u, const SPAunit_vector& v,
                                      SPAposition& L, double& angular_position, double& angle);

// Where the line through P along u meets the line through Q along v. Skew
// lines meet at the second line's point nearest the first. Parallel lines
// apart do not meet (false); on one line the rear start point serves (or the
// midpoint of the two starts when the directions are opposite).
bool intersect_lines(const SPAposition& P, const SPAunit_vector& u, const SPAposition& Q, const SPAunit_vector& v,
                     SPAposition& point);

}  // namespace dimensions
