#pragma once

// Senses and sidedness of the B-rep.

// A coedge against its edge, an edge against its curve, a face against its
// surface: FORWARD keeps the direction, REVERSED turns it round.
enum REVBIT { FORWARD = 0, REVERSED = 1 };

inline REVBIT reversed_sense(REVBIT s) { return s == FORWARD ? REVERSED : FORWARD; }

// A face bounds material on one side only, or is a sheet with both sides
// free (BOTH_OUTSIDE) or embedded in material (BOTH_INSIDE).
enum FACE_SIDES { SINGLE_SIDED = 0, DOUBLE_SIDED = 1 };
enum FACE_CONT { BOTH_OUTSIDE = 0, BOTH_INSIDE = 1 };
