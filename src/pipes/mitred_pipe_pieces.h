#pragma once

// The pieces of a round pipe made of straight pieces that meet at mitre
// planes (the offset pipe, the segmented elbow). The joints follow from the
// pipe's centre line; every piece is built on its own, as a straight tube
// cut at its joint planes, so that each becomes a pipe of its own and
// unfolds on its own.
//
// Everything here raises through fail_pipe_build on failure: call it inside
// run_pipe_build's transaction, which then takes the whole build back.

#include "pipes/builder_frame.h"

#include <vector>

class BODY;

namespace pipes {

// The radius of the sheet. The sheet is built on the wall's outer surface
// and thickened towards the axis, so the entered diameter names the outer
// (measure 0), middle (1) or inner (2) surface of the finished wall.
double mitred_sheet_radius(double d, double t, int measure);

// A mitre joint as an ellipse in model space: centre on the pipe's centre
// line, unit normal of the joint plane, major-axis vector (with its
// length), minor/major ratio and the minor-axis vector.
struct JointEllipse {
    SPAposition centre;
    SPAunit_vector normal;
    SPAvector major;
    double ratio = 1.0;
    SPAvector minor;
};

// The mitre joints of a centre line (a polyline of at least three points):
// at every inner point the plane that halves the turn there, and in it the
// ellipse where the tube of radius `sheet_radius` meets it. Raises when the
// line doubles back on itself or has a segment of no length.
std::vector<JointEllipse> mitre_joints_of_centre_line(const std::vector<SPAposition>& polyline, double sheet_radius);

// Whether every piece of the tube of radius `sheet_radius` along the centre
// line keeps its two ends apart all round: neither joint plane reaches the
// other one, nor a free end, inside the tube. A piece whose joints cross
// would be a body through itself.
bool mitre_pieces_fit(const std::vector<SPAposition>& polyline, double sheet_radius);

// A straight piece's own frame: a point of its axis, the axis direction
// (towards the pipe's top) and the direction from which its seam and split
// angles are measured (perpendicular to the axis). Its second axis is
// axis x first.
struct PieceFrame {
    SPAposition origin;
    SPAunit_vector axis;
    SPAunit_vector x;
};

// An end piece: a straight tube of radius `sheet_radius` from its free end
// (the circle about `frame.origin`) along the axis towards the joint and a
// sheet radius past the joint's far rim, so that it crosses the joint plane
// whatever the angle there; its seam at the first set flag and split lines
// at the others (angles from frame.x); cut at the joint, and the part on
// the free end's side kept. Raises unless that part holds `end_rim_point`,
// a point of the free end's rim.
BODY* make_mitred_end_piece(const PieceFrame& frame, double sheet_radius, const RoundSplitFlags& splits,
                            const JointEllipse& joint, const SPAposition& end_rim_point);

// An inner piece: the straight tube of the piece's axis cut at both of its
// joints, its seam at the first set flag (angle from frame.x) and split
// lines along the generators at the others; `first` is the joint nearer
// the pipe's bottom.
BODY* make_mitred_inner_piece(const PieceFrame& frame, double sheet_radius, const RoundSplitFlags& splits,
                              const JointEllipse& first, const JointEllipse& second);

// The thicken side that grows a piece's wall from its sheet towards the
// axis line a-b: against the normals when they point away from the axis.
int mitred_piece_thicken_side(BODY* piece, const SPAposition& axis_a, const SPAposition& axis_b);

}  // namespace pipes
