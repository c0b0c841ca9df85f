#pragma once
// Planar sections of the formed punch bodies made into one-face sheets ready
// to be swept, and open chains of edges made into path wires.

#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/math/spa_vector.h"

#include <vector>

class BODY;
class FACE;

namespace punch::forms {

// A straight edge, or the shorter arc about centre from start to end.
struct SectionEdge {
    bool arc = false;
    SPAposition centre;
    SPAposition start;
    SPAposition end;
    // Where the arc's circle starts its parameter; none: at start.
    SPAvector parameter_origin;
};
SectionEdge section_line(const SPAposition& start, const SPAposition& end);
SectionEdge section_arc(const SPAposition& centre, const SPAposition& start, const SPAposition& end);
// The same arc on a circle whose parameter starts along away_from_axis. A
// section's arc turned about an axis in its plane sweeps a torus only when
// its circle's parameter starts on the side away from the axis; otherwise
// the engine makes a general surface of revolution, far dearer in every
// later boolean.
SectionEdge section_arc_facing(const SPAposition& centre, const SPAposition& start, const SPAposition& end,
                               const SPAvector& away_from_axis);

// The closed section as a sheet body of one face (face set to it), owned by
// the caller; null when an edge, the wire or its cover fails, with nothing
// made left behind.
BODY* make_section_sheet(const std::vector<SectionEdge>& edges, FACE*& face);
// The edges as one wire body, null on failure with nothing left behind.
BODY* make_path_wire(const std::vector<SectionEdge>& edges);

// Deletes a body the build made and no longer needs (null is ignored).
void drop_body(BODY* body);

}  // namespace punch::forms
