#pragma once
// Edits of a sketch profile's topology, edge by edge: a straight edge becomes
// a half circle and back, a vertex goes into an edge, a vertex with two
// edges goes out. The profile is a sheet body with one planar face. Each
// edit checks its input first (refusing changes nothing), then does its
// kernel work in one transaction and hands out the old and the new topology:
// the old stays alive, unhooked, for the undo event the caller records
// (record_replace_edge_event, record_insert_vertex_event,
// record_remove_vertex_event). Out values are set only when the edit
// answers true; a transaction that fails takes back everything and answers
// false.

#include <string>

class COEDGE;
class EDGE;
class VERTEX;

// The kind word of a profile edge's curve: "LINE", "ARC" (a circle),
// "ELLIPTICAL_ARC", "SPLINE_CURVE"; empty for anything else.
std::string sketch_edge_curve_kind(const EDGE* edge);

// "LINE" becomes the half circle about its midpoint on the face's side,
// "ARC" the straight line between its ends; other kinds and closed edges
// are refused. Snap points on the two vertices go (join corners stay).
bool convert_sketch_edge(EDGE* edge, EDGE*& old_edge, COEDGE*& old_coedge, EDGE*& new_edge, COEDGE*& new_coedge);

// A new vertex one eighth of the chord beside the edge's chord midpoint,
// joined to the edge's ends by two straight edges whatever the edge was.
bool insert_sketch_vertex(EDGE* edge, EDGE*& old_edge, COEDGE*& old_coedge, VERTEX*& new_vertex, EDGE*& new_edge1,
                          COEDGE*& new_coedge1, EDGE*& new_edge2, COEDGE*& new_coedge2);

// The vertex and its two edges give way to one straight edge between the
// edges' far ends. Refused unless the vertex has exactly two edges with
// different far ends.
bool remove_sketch_vertex(VERTEX* vertex, VERTEX*& old_vertex, EDGE*& old_edge1, COEDGE*& old_coedge1, EDGE*& old_edge2,
                          COEDGE*& old_coedge2, EDGE*& new_edge, COEDGE*& new_coedge);

// The profile's loop starts at the edge that starts at `first`, so that
// its vertices are listed from `first` on (the listing takes each edge's
// start, then its end). False, nothing changed, when no edge of the
// profile's one face starts there.
bool start_outline_at(VERTEX* first);

// The origin and axis-direction references of the part's sketch flats and
// flange-bend bend objects follow an insertion before old_end (the split
// edge's end vertex), or the removal of removed whose second edge ended at
// far_end. Each change is recorded for undo; the number of changes.
int update_references_after_insert(VERTEX* old_end, VERTEX* new_vertex);
int update_references_after_remove(VERTEX* removed, VERTEX* far_end);
