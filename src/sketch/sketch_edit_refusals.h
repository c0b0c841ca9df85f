#pragma once

// Why a profile's topology may not change: features built on its corners
// and edges, projected copies of its edges on other sketch planes, and
// constraint marks would lose what they hang on. Each test answers true
// when the change must be refused.

#include <vector>

class EDGE;
class ENTITY_LIST;
class VERTEX;
class flange_bend_feature;
class sketch_feature;

// The projected construction edges of every sketch plane of the model the
// sketch belongs to that follow the edge; their count.
int find_projected_edges(const sketch_feature* sketch, const EDGE* edge, ENTITY_LIST& found);
bool projected_edges_follow(const sketch_feature* sketch, const EDGE* edge);

bool carries_constraint_mark(const VERTEX* vertex);

// The straight side from start to end becoming an arc.
bool dependents_refuse_arc(sketch_feature* sketch, const VERTEX* start, const VERTEX* end);
// The straight side from start to end being split.
bool dependents_refuse_split(sketch_feature* sketch, const VERTEX* start, const VERTEX* end);
// The vertex being taken out.
bool dependents_refuse_removal(sketch_feature* sketch, const VERTEX* vertex);

// A flange bend standing on a side of the sketch's outline: its origin and
// axis-direction corners are the outline's vertices `from` and `to`.
struct FlangeOnSide {
    const flange_bend_feature* flange = nullptr;
    int from = 0;
    int to = 0;
};
// Every flange bend of the sketch's part and of the features that depend
// on it that stands on two corners of the outline as it stands now.
std::vector<FlangeOnSide> flanges_on_sides(sketch_feature* sketch);
