#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/geometry/bs3_curve.h"
#include "platform/kernel/math/spa_position.h"

class EDGE;
class VERTEX;
class curve;

// Making free edges. Every call checks its input (a zero-length line, three
// collinear points, a zero radius ...) and then fails with a message,
// making nothing. Angles are in radians.

// A straight edge from start to end (parameters are distances from start).
outcome api_mk_ed_line(const SPAposition& start, const SPAposition& end, EDGE*& line);
outcome api_curve_line(const SPAposition& start, const SPAposition& end, EDGE*& line);

// An arc in the plane z = centre.z, counter-clockwise about +z from
// start_angle to end_angle (equal angles: the full circle).
outcome api_curve_arc(const SPAposition& centre, double radius, double start_angle, double end_angle, EDGE*& arc);

// The arc from pt1 through pt2 to pt3, or with full set the whole circle
// through them, starting and ending at pt1.
outcome api_curve_arc_3pt(const SPAposition& pt1, const SPAposition& pt2, const SPAposition& pt3, bool full,
                          EDGE*& arc);

// The arc about centre from start to the direction of end, counter-clockwise
// about normal (default: the normal of centre, start, end; +z when those
// are collinear). The radius is the distance to start.
outcome api_curve_arc_center_edge(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                                  const SPAunit_vector* normal, EDGE*& arc);

// An ellipse in the plane z = centre.z: major is the end of the major axis,
// ratio the minor/major ratio, angles as for api_curve_arc.
outcome api_curve_ellipse(const SPAposition& centre, const SPAposition& major, double ratio, double start_angle,
                          double end_angle, EDGE*& ell);
// The general form: centre, normal, major axis vector, ratio, angles.
outcome api_mk_ed_ellipse(const SPAposition& centre, const SPAunit_vector& normal, const SPAvector& major_axis,
                          double ratio, double start_angle, double end_angle, EDGE*& ell);

// A cubic B-spline through the points, with the end tangent directions
// when given (periodic: the curve closes smoothly through the first point).
outcome api_curve_spline(int num_pts, const SPAposition pts[], const SPAunit_vector* start_dir,
                         const SPAunit_vector* end_dir, EDGE*& crv, bool approx_ok = true, bool periodic = false);

// An edge on a copy of the B-spline (the caller keeps bs).
outcome api_mk_ed_bs3_curve(bs3_curve bs, EDGE*& edge);
EDGE* make_edge_bs3_curve(bs3_curve bs);

// Kernel helpers (inside an API block): a vertex at p, and an edge on a
// copy of c from the curve point nearest p0 to the one nearest p1 (one
// vertex when they coincide on a closed curve).
VERTEX* make_vertex(const SPAposition& p);
EDGE* make_edge_on_curve(const curve& c, const SPAposition& p0, const SPAposition& p1);
// The same with given edge parameters (edge direction = curve direction).
EDGE* make_edge_on_curve(const curve& c, double t0, double t1);
