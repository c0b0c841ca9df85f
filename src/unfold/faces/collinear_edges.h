#pragma once
// Joins the straight edges of a face loop that the modeller split along one
// side, so that the unfold geometry sees one line per side.

#include <vector>

#include "platform/kernel/entity/entity_list.h"

class ENTITY;

struct CollinearTolerances {
    double snap = 1e-8;      // ends closer than this touch
    double angle = 0.01;     // radians off parallel or antiparallel
    double line = 0.05;      // farthest end from the merged line
    double straight = 0.05;  // straightness of each edge
};

// Appends the loop's edges (in loop order) to output, each run of touching
// collinear straight edges replaced by one new straight edge at the place
// of its first; a run may wrap round the end of the list. Every new edge is
// also added to new_edges, for the caller to lose after use. Null entries
// and entries that are not edges are dropped.
void merge_collinear_edges(const std::vector<ENTITY*>& input, const CollinearTolerances& tol,
                           std::vector<ENTITY*>& output, ENTITY_LIST& new_edges);
