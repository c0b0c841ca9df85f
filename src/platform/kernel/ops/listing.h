#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/entity/entity_list.h"

// Listing the entities of a B-rep. Each call appends to `list` every entity
// of the kind found under (or, for lower entities, around) `ent`, each once,
// in this deterministic order, which callers index into:
//
//   lumps     the body's lumps in chain order.
//   faces     lump by lump, shell by shell, each shell's face chain from
//             shell->face() (then the faces of its subshells, depth first).
//             For an edge: the faces of its coedges along the partner ring
//             from edge->coedge(); for a vertex: the faces of its edges.
//   coedges   face by face, loop by loop, each loop's coedges from
//             loop->start() following next(); then the wires' coedges
//             (body wires, then shell wires).
//   edges     the edges of those coedges in the same order.
//   vertices  for each of those edges its start vertex, then its end vertex.
//
// Entities below the one asked about are listed the same way (a face lists
// its own loops' edges); asking a face for faces lists the face itself.
outcome api_get_lumps(ENTITY* ent, ENTITY_LIST& list);
outcome api_get_shells(ENTITY* ent, ENTITY_LIST& list);
outcome api_get_faces(ENTITY* ent, ENTITY_LIST& list);
outcome api_get_loops(ENTITY* ent, ENTITY_LIST& list);
outcome api_get_coedges(ENTITY* ent, ENTITY_LIST& list);
outcome api_get_edges(ENTITY* ent, ENTITY_LIST& list);
outcome api_get_vertices(ENTITY* ent, ENTITY_LIST& list);
outcome api_get_wires(ENTITY* ent, ENTITY_LIST& list);

// The topmost owner of a B-rep entity: the body for anything in one, the
// entity itself when it has no owner (free edges, geometry).
outcome api_get_owner(ENTITY* ent, ENTITY*& owner);

// The same walks without the API block, for kernel code that is already
// inside one.
void get_faces(ENTITY* ent, ENTITY_LIST& list);
void get_coedges(ENTITY* ent, ENTITY_LIST& list);
void get_edges(ENTITY* ent, ENTITY_LIST& list);
void get_vertices(ENTITY* ent, ENTITY_LIST& list);
ENTITY* get_owner(ENTITY* ent);
