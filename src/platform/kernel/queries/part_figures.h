#pragma once

// The figures a part's properties show: the length of its faces' boundary
// loops and its area.

class ENTITY;

// The summed length of every loop of every face of the entity (a face, or
// the faces of a body, lump or shell); loop_count receives the number of
// loops measured. 0 (and count 0) when the faces cannot be listed.
double get_face_loops_length(ENTITY* entity, int& loop_count);

// The entity's area at a relative accuracy of 0.001; 0 when it cannot be
// measured.
double get_entity_area(ENTITY* entity);
