#pragma once

// Finding the vertex of a 2D body that carries a name: the outline vertex
// and generation its vertexmap gives it. The plain search lists the body's
// vertices for every lookup, so a loop that finds each corner of a body in
// turn costs N². Such a loop opens a VertexNameIndexScope; inside it each
// body is listed once, at its first lookup, and later lookups read that
// index.
//
// The answers are the plain search's (the first vertex of the body's list
// with the name): the index answers only for a name that exactly one vertex
// carried when it was built, and only while that vertex is still live,
// still so named and still in the body; anything else is searched plainly.
// A scope therefore suits a stretch in which bodies change in place and new
// vertices take names no vertex had before (the fresh generations of a
// rounded or cut corner's vertices): a body whose named vertex has left it
// is listed again at that lookup. A body, or a vertex it was listed with,
// that ends drops the body's index before the entity is deleted. The index
// is dropped when the outermost scope ends. The regeneration pass holds a
// scope (part_regeneration.h): its features look up the corners of the
// plates they stand on, which would otherwise cost the square of the
// part's features.

class BODY;
class ENTITY;
class VERTEX;

// Whether the entity is a vertex whose vertexmap names the outline vertex
// with the generation.
bool carries_vertex_name(const ENTITY* e, const VERTEX* outline_vertex, int generation);

// The first vertex of the body's list carrying the name; null when none
// does or there is no body.
VERTEX* find_named_vertex(BODY* body, const VERTEX* outline_vertex, int generation);

class VertexNameIndexScope {
public:
    // Scopes nest: an inner scope shares the outer one's index.
    VertexNameIndexScope();
    ~VertexNameIndexScope();
    VertexNameIndexScope(const VertexNameIndexScope&) = delete;
    VertexNameIndexScope& operator=(const VertexNameIndexScope&) = delete;

private:
    bool outermost_ = false;
};
