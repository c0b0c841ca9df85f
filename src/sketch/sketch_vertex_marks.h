#pragma once

// How a dragged outline vertex honours its constraint marks: each
// constraint_dimension2d on the vertex fixes one coordinate (x or y in its
// flat's reference frame) of the wanted position, so a marked vertex slides
// along its axis instead of following the cursor off it. Two marks that fix
// one coordinate to different values cannot both hold: the position is then
// left alone and the caller refuses the drag.

#include "platform/kernel/math/spa_position.h"

class VERTEX;

enum class vertex_marks_result {
    none,         // the vertex carries no mark
    applied,      // the marks fixed their coordinates of the position
    contradicting  // two marks fix one coordinate differently; nothing changed
};

vertex_marks_result apply_vertex_marks(VERTEX* vertex, SPAposition& position);

// The point where the line from `from` through `position` meets the circle
// (centre, radius, in the plane z = 0), the meeting nearer to the position;
// false (position unchanged) when the line misses the circle or has no
// direction.
bool place_on_circle_along_line(SPAposition& position, const SPAposition& from, const SPAposition& centre,
                                double radius);
