#pragma once

// Where the vertex a fillet or chamfer corner names lies now, and which
// features its edges belong to. Shared by both corner data attributes, which
// find their corner the same way before each rounds or cuts it.

class EDGE;
class VERTEX;
class VERTEX_REFERENCE;
class feature;
class flat_object;

// The vertex the reference names, and the plate holding it: the vertex's own
// flat when that flat cuts material; otherwise (a flat that makes no plate of
// its own, such as one whose outline was added to an earlier plate) the vertex
// at the same place in the nearest earlier flat that does, searched from the
// corner feature's previous feature, or from the part's first feature when
// the corner feature has none. `plate` is null when neither holds it, and the
// vertex is then the reference's own. Null when the reference finds no vertex.
VERTEX* locate_corner_vertex(const VERTEX_REFERENCE& reference, const feature* corner_feature,
                             flat_object*& plate);

// The feature whose flat holds the edge at a corner; null when none does.
feature* feature_of_corner_edge(EDGE* edge);
