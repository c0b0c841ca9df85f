#pragma once
// Wire and sheet bodies made from lists of edges, for measuring contours and
// for the exports' flat sheets. The given edges are never consumed: the
// bodies are built on copies, placed like the body that owns the first edge
// (a free edge: no placement), so boxes and centroids read through the new
// body's transform are those of the original edges.

#include "platform/kernel/entity/entity_list.h"

class BODY;

// A wire body on copies of the list's edges in index order; null when the
// list holds no edge or the edges do not meet end to end.
BODY* make_wire_from_edge_copies(const ENTITY_LIST& edges);

// The list's closed wire covered with a planar face and made a sheet. True
// with the new body (the caller's); false, with body null and nothing left
// behind, for an empty list, a wire that cannot be made or covered.
bool make_planar_sheet_from_edges(const ENTITY_LIST& edges, BODY*& body);
