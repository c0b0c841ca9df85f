// Orienting a loop counter-clockwise: the plane-surface geometry decides
// which side of the first line is inside, then the chain is walked from that
// line and every line is turned to run the way the chain goes.

#include <cmath>

#include "platform/services/messages.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace {

void swap_ends(GeLine& line)
{
    const GePoint4 s = line.GetStart();
    line.SetStart(line.GetEnd());
    line.SetEnd(s);
}

}  // namespace

bool GeBoundedCurve::ReOrder()
{
    const int n = GetCurveCount();
    if (n < 1)
        return false;
    int first_index = -1;
    for (int i = 0; i < n && first_index < 0; ++i)
        if (dynamic_cast<GeLine*>(curves_[static_cast<std::size_t>(i)].get()) != nullptr)
            first_index = i;
    if (first_index < 0)
        return true;
    auto* first = static_cast<GeLine*>(curves_[static_cast<std::size_t>(first_index)].get());

    // The inside as seen by this loop alone: a plane holding a copy of it.
    surface_type_ = 0;
    GeVector3 inward;
    {
        GePlaneSurface probe;
        probe.SetNormal({0.0, 0.0, 1.0});
        probe.AddLoop(CloneLoop());
        probe.GetInwardDirection(probe.GetLoop(0)->GetCurve(first_index), inward);
    }
    const GeVector3 d = first->GetEnd().Subtract(first->GetStart()).Normalized();
    if (d.GetSignedAngle(inward.Normalized(), {0.0, 0.0, 1.0}, 1e-8) > ge::pi) {
        swap_ends(*first);
        SetLinesReversed(first_index);
    }
    first->SetColor(GeColor(100, 50, 50));

    const double tol = WorkingTolerance();
    const GePoint4 loop_start = first->GetStart();
    GePoint4 cur = first->GetEnd();
    GeCurve* last = first;
    for (int pass = 0; pass < 2 * n + 1; ++pass) {
        GeCurve* next = nullptr;
        GePoint4 s, e;
        for (const auto& c : curves_) {
            if (c.get() == last || !c->GetStartPoint(s) || !c->GetEndPoint(e))
                continue;
            if (s.AsVector().IsEqual(cur, tol) || e.AsVector().IsEqual(cur, tol)) {
                next = c.get();
                break;
            }
        }
        if (next != nullptr) {
            if (auto* line = dynamic_cast<GeLine*>(next)) {
                if (e.AsVector().IsEqual(cur, tol)) {
                    swap_ends(*line);
                    SetLinesReversed(first_index);
                }
                cur = line->GetEnd();
            } else {
                cur = s.AsVector().IsEqual(cur, tol) ? e : s;
            }
            last = next;
        }
        last->SetColor(GeColor(100, 0, 0));
        if (cur.AsVector().IsEqual(loop_start, tol))
            return true;
    }
    services::message_box("Error in GeBoundedCurve::ReOrder().");
    return false;
}
