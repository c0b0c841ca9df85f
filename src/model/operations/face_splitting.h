#pragma once

// Face-level B-rep helpers of the model: cutting a face in two between two
// points (the Split Face command and the pipe builders) and whether two
// faces meet along a straight edge (the join corner and the GEO export).
// Tolerances come from the Unfolder options. None opens a transaction or
// records undo events: the caller's cover the changes.

#include "platform/kernel/math/spa_position.h"

class ENTITY;
class FACE;

// Splits the face along the line between two model-space points on it (see
// split_face_between_points). With refresh set a successful split redraws
// the face's body with the model's material and updates the views. True
// when the face was split.
bool split_face_along_line(FACE* face, SPAposition start, SPAposition end, bool refresh);

// True when a straight edge of a and one of b (faces or bodies) lie along
// each other and overlap by more than a point.
bool share_straight_edge(ENTITY* a, ENTITY* b);
