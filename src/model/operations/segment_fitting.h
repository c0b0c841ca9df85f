#pragma once

// Straight segments fitted to the edges they cross: bend lines of a flat
// pattern and punch lines reach exactly to the outline.

#include "platform/kernel/math/spa_position.h"

class ENTITY_LIST;

// True when C lies on the segment A–B: |AC| + |CB| equals |AB| within the
// kernel's absolute tolerance.
bool is_point_on_segment(const SPAposition& a, const SPAposition& b, const SPAposition& c);

// Moves start and end onto the outermost crossings of the segment's line
// with the edges of the list. Unbounded, a crossing counts when it lies on
// the segment or on the crossed edge; bounded, every crossing of the two
// edges counts. True when the segment changed.
bool fit_segment_to_edges(SPAposition& start, SPAposition& end, const ENTITY_LIST& edges, bool bounded);
