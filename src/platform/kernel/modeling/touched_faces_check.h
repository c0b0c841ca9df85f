#pragma once

class occ_shape;

// The self-intersection check of a blank where an operation with a tool
// can reach it: the faces of the blank whose box meets the tool's box, and
// where the blank has several lumps (or shells) whose boxes overlap, the
// faces of each that meet another's box. A plate read from a file with a
// thousand holes is thus checked round the one hole being punched, not over
// the whole plate on its first edit. Self-intersections the tool cannot
// reach, within one lump, are left alone: the engine passes those faces
// through unchanged. Faces plainly clear of one another (flat, with round
// holes and straight sides: are_plainly_simple_flat_faces) pass without
// the engine's check.
struct touched_faces_check_result {
    bool free_of_self_intersection = true;
    // Whether the faces checked were all the blank's faces, so that the
    // whole blank passed (and may be remembered as checked).
    bool whole_blank = false;
};

touched_faces_check_result check_faces_the_tool_touches(const occ_shape& blank, const occ_shape& tool);
