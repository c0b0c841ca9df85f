#pragma once
// The loop completion of a cone, run after the curve stages of each
// pass. It finds the chains of flat curves that touch the start edge of the
// sector (polar angle 0) and its far edge (the sector angle); a chain
// touching both means the face closes around the axis, and its seam edges
// get straight lines in pass 2. A face straddling the cut has its far part
// turned back by the sector angle so that it comes out in one piece. Pass 2
// also makes the bending information and the images of the caller's pair.

#include "unfold/conical/cone_stages.h"
#include "unfold/conical/conical_case.h"

// How a cone case lays a bend line or two chosen points of its face flat.
class ConePointDevelopers {
public:
    virtual ~ConePointDevelopers() = default;
    // False when the bend line is not one generator off the cut.
    virtual bool DevelopBendLine(const GePoint4& p1, const GePoint4& p2, const ConicalDevelopState& state, GePoint4& q1,
                                 GePoint4& q2) const = 0;
    virtual void DevelopPoints(const GePoint4& p1, const GePoint4& p2, const ConicalDevelopState& state, GePoint4& q1,
                               GePoint4& q2) const = 0;
};

// The completion of any cone whose sector angle is state.sector_angle.
CompletionResult complete_cone_loop(const ConePointDevelopers& developers, ConicalDevelopState& state);
// The circular cone's, with its own point developers.
CompletionResult complete_cone_loop(const ConeFrame& frame, ConicalDevelopState& state);
