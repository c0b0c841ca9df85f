#pragma once
// Small point rules the profile's edits share (sketch_profile_editing.cpp,
// sketch_profile_moves.cpp): a vertex is compared to the last bit, so that
// an edit records exactly what it moved, and a straight side keeps its
// middle and its centre at the middle of its chord.

#include "platform/kernel/math/spa_position.h"
#include "sketch/sketch_feature.h"

namespace sketch_profile_points {

inline bool same_point(const SPAposition& a, const SPAposition& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

inline SPAposition middle(const SPAposition& a, const SPAposition& b)
{
    return {(a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0, (a.z() + b.z()) / 2.0};
}

// A straight side's middle and centre move to the middle of its chord, as
// its ends stand now; an arc is left as it is.
inline void settle_straight_side(sketch_feature& sketch, int segment)
{
    if (sketch.get_Radius(segment) != 0.0)
        return;
    const int n = sketch.get_VertexCount();
    const SPAposition m = middle(sketch.get_VertexPosition(segment), sketch.get_VertexPosition((segment + 1) % n));
    sketch.store_MidPoint(segment, m);
    sketch.store_ArcCenter(segment, m);
}

}  // namespace sketch_profile_points
