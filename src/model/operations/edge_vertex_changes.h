#pragma once

// Changes of single edges and vertices of the system's own wire and sheet
// bodies (outlines of flats, punches, reliefs, sketch profiles), made in
// place in one kernel transaction each: curve equations and vertex points
// change, the body is not rebuilt. A failure takes back everything the
// operation changed. No history events are recorded: callers do.

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

class EDGE;
class VERTEX;

// The circle of the edge gets centre c; its major axis keeps its direction
// and takes the length |c - s|; the start vertex moves to s.
outcome api_qvl_modify_circle_edge(EDGE* edge, const SPAposition& c, const SPAposition& s);
// The straight edge's start vertex moves to start, its end vertex to end, and
// its line runs through them again: the same edge, with its attributes, on
// the new segment. Fails, changing nothing, for an edge that is not a line
// between two vertices or for ends that coincide.
outcome api_qvl_modify_line_edge(EDGE* edge, const SPAposition& start, const SPAposition& end);
// The centre of the edge's circle and the position of its start vertex.
outcome api_qvl_get_circle_edge(EDGE* edge, SPAposition& centre, SPAposition& start);
// The ellipse of the edge gets centre c, major axis p - c and normal n; the
// start vertex moves to p.
outcome api_qvl_modify_ellipse_edge(EDGE* edge, const SPAposition& c, const SPAposition& p, const SPAvector& n);
// Moves the vertex to q with z = 0 and refits its two edges: a line runs
// through its two ends again, an arc becomes the half circle over its new
// chord. False, with nothing changed, when the vertex does not have exactly
// two edges or an arc would shrink to nothing; a pair with a spline curve
// moves the vertex and refits nothing.
bool api_qvl_move_vertex(VERTEX* vertex, const SPAposition& q);
// Moves the vertex to q with z = 0 as api_qvl_move_vertex does, but a
// circular arc at it follows its ends: it keeps its radius, the way it
// turns and whether it runs the short or the long way round (as
// follow_arc_ends carries a sketch's arc), so that moving the vertex back
// gives the same arc again. False, with nothing changed, when the vertex
// does not have exactly two edges, an edge is neither a line nor a circular
// arc, or an arc cannot reach over its new chord (longer than its diameter,
// or of no length).
bool api_qvl_move_vertex_following_arcs(VERTEX* vertex, const SPAposition& q);
