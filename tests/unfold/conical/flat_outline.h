#pragma once
// What a development hands back, and checks on the outline of a developed
// face.

#include <memory>
#include <string>

#include "unfold/geometry/ge_plane_surface.h"

// The result and every out-value of one development call.
struct Development {
    std::unique_ptr<GePlaneSurface> flat;
    GePointArray mapped;
    GePointArray pair;
    GeVector3 direction;
    bool full_turn = false;
    double sweep = 0.0;
    std::string error;
};

namespace flat_outline {

// Every end of the developed outline meets exactly one other end.
inline bool is_closed(const GePlaneSurface& flat)
{
    const GeBoundedCurve* loop = flat.GetLoop(0);
    GePointArray ends;
    for (int i = 0; i < loop->GetCurveCount(); ++i) {
        GePoint4 p;
        if (loop->GetCurve(i)->GetStartPoint(p))
            ends.Add(p);
        if (loop->GetCurve(i)->GetEndPoint(p))
            ends.Add(p);
    }
    for (int i = 0; i < ends.GetSize(); ++i) {
        int count = 0;
        ends.FindLast(ends[i], 1e-6, count);
        if (count != 2)
            return false;
    }
    return ends.GetSize() > 0;
}

}  // namespace flat_outline
