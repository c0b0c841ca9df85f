#pragma once

// While a corner feature rounds or cuts the corners of a flat one after
// another, each corner asks the one face of the flat's 2D body the same
// questions: which coedges end at the corner, how many edges meet there,
// which edges come near the piece the change cuts off. Walking the face for
// each answer makes N corners cost N². Inside a CornerFaceIndexScope each
// face is walked once, at its first question, into an index: its coedges by
// the vertex they end at, its edges by their vertices, and its edges in a
// grid of their boxes (edge_box_grid.h); later questions read the index.
//
// The index stays true while every change of an indexed face inside the
// scope is told to it: rounding and cutting a corner tell it the coedges
// they made or whose edges they moved (note_changed_coedges). An entity
// that ends for good is forgotten as it ends (its pointer is only a key
// then), a lost one is passed over, and a face that ends is dropped. What
// can be checked cheaply is checked at each answer (a coedge still ends at
// the vertex in this face, an edge still touches the vertex); when a check
// fails, or the index knows nothing of the vertex, there is no answer and
// the caller walks the face as it would with no scope open.

#include <initializer_list>
#include <vector>

class COEDGE;
class EDGE;
class FACE;
class SPAbox;
class VERTEX;

class CornerFaceIndexScope {
public:
    // Scopes nest: an inner scope shares the outer one's index.
    CornerFaceIndexScope();
    ~CornerFaceIndexScope();
    CornerFaceIndexScope(const CornerFaceIndexScope&) = delete;
    CornerFaceIndexScope& operator=(const CornerFaceIndexScope&) = delete;

private:
    bool outermost_ = false;
};

// The face's coedges, not lost, that end at the vertex. False when no scope
// is open, the index knows nothing of the vertex or a check fails.
bool indexed_coedges_ending_at(FACE* face, const VERTEX* vertex, std::vector<COEDGE*>& coedges);

// How many of the face's edges, not lost, start or end at the vertex; false
// as above.
bool indexed_edge_count_at(FACE* face, const VERTEX* vertex, int& count);

// The face's edges, not lost, whose boxes may meet the box: every one that
// meets it and perhaps others near it, in no particular order. False when
// no scope is open.
bool indexed_edges_near(FACE* face, const SPAbox& box, std::vector<EDGE*>& edges);

// Tells the open index of the face that the coedges are new in it or that
// their edges' ends have moved. Null entries are passed over; nothing
// happens when no scope is open or the face has not been indexed.
void note_changed_coedges(FACE* face, std::initializer_list<COEDGE*> coedges);
