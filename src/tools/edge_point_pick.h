#pragma once
// Picking a point of an edge under the mouse for the tools that place
// things on the model: the centre of a circular edge, or whichever of a
// straight edge's start, middle and end lies nearest the cursor on screen.

#include "platform/kernel/math/spa_position.h"

class ENTITY;
struct IVMInputPosition;

// Which point of a straight edge a click means, from the on-screen distances
// of the cursor to the start, the end and the middle: the start only when it
// is nearer than both others, else the middle when it is no farther than the
// end, else the end.
enum class EdgePoint { start, middle, end };
EdgePoint choose_edge_point(double to_start, double to_end, double to_middle);

// The pick filter: mode 2 picks plain edges and faces, any other mode the
// special bodies as well.
unsigned edge_point_pick_filter(int pick_mode);

// Picks an edge with the active document's single pick at the event and
// writes the point meant (model space): an elliptic edge's centre (the edge
// is returned), or a straight edge's start or end (its vertex is returned)
// or middle (the edge is returned). Null, with position untouched, when
// there is no tool manager or pick, nothing or no edge is picked, the edge is
// neither elliptic nor straight, or the event has no view.
ENTITY* pick_edge_point(IVMInputPosition* event, SPAposition& position, int pick_mode);
