#pragma once
// Small steps every curve stage of the cone and cylinder cases takes on
// the working record: the seam rule of pass 2 for an angle about the axis,
// and a flat line appended to the pass's developed loop.

#include <memory>

#include "unfold/curved/conical/conical_develop_state.h"
#include "unfold/engine/geometry/seam_helpers.h"
#include "unfold/geometry/ge_line.h"

// In pass 2 of a face that does not close: an angle on the cut goes to the
// side of the cut where pass 1 found the face.
inline double apply_seam_rule(double angle, const ConicalDevelopState& s)
{
    return choose_seam_angle(angle, s.pass, s.full_turn ? 1 : 0, s.touches_end ? 1 : 0, s.touches_start ? 1 : 0,
                             s.tolerance);
}

// tag: the curve number of the face curve a chord comes from, 0 for a line
// of the face.
inline void append_developed_line(ConicalDevelopState& s, const GePoint4& from, const GePoint4& to, int tag)
{
    auto line = std::make_unique<GeLine>(from, to);
    line->SetTag(tag);
    s.developed_loop->AddCurve(std::move(line));
}
