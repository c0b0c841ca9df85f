#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <memory>
#include <vector>

class BODY;
class EDGE;
class FACE;

// The triangles of one face, in the body's own coordinates. Each triangle
// lists three indices into points, counter-clockwise seen from the side the
// face's normal points to; normals holds the face normal at each point.
struct face_facets {
    FACE* face = nullptr;
    std::vector<SPAposition> points;
    std::vector<SPAunit_vector> normals;
    std::vector<int> triangles;  // three indices per triangle
};

// The polyline of one edge from its start to its end vertex.
struct edge_facets {
    EDGE* edge = nullptr;
    std::vector<SPAposition> points;
};

struct body_facets {
    double chord_tolerance = 0;
    // Faces meshed afresh for this set; the others took the facets of an
    // equal face of the body before its last change.
    int faces_meshed = 0;
    // Planar faces that are earlier ones with holes added: they kept their
    // earlier facets but for the region round each new hole.
    int faces_patched = 0;
    std::vector<face_facets> faces;  // in api_get_faces order
    std::vector<edge_facets> edges;  // in api_get_edges order
};

// The facets of a body at a chord tolerance (the largest distance between a
// triangle or polyline and the true surface or curve; at most 0: a tenth of
// a percent of the body's box diagonal, or the chord the body was faceted
// at before where its box moved by no more than the resolution since). The
// result is cached per body and
// tolerance and reused until the body changes: the cache holds a
// fingerprint of the body's faces, edges, geometry and vertex positions and
// facets afresh when it no longer matches. Facets afresh means only the
// faces and edges that changed: one equal in surface (or curve), sense and
// boundary to one of the earlier set takes its facets over, so an edit
// re-meshes what it touched. A planar face that only gained holes keeps
// its earlier mesh but round the new holes. Meshes are closed along shared
// edges.
outcome api_facet_body(BODY* body, double chord_tolerance, std::shared_ptr<const body_facets>& facets);

// Forgets the cached facets of the body (a body about to change or end).
void drop_body_facets(const BODY* body);
// Forgets every cached facet set.
void clear_facet_cache();
// Number of bodies with cached facets.
int facet_cache_size();
