// Cutting a closed cone or cylinder face open at its seam: the seam line,
// present twice in the boundary, is removed, curves lying along it are
// dropped, and the points where the remaining boundary meets the seam are
// joined by seam segments so that the development sees an open strip.

#include <algorithm>
#include <cmath>

#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

// The line as it came from the model: its source points when it has them.
GeLine source_line(const GeLine& line)
{
    GePoint4 s, e;
    if (line.GetSourcePoints(s, e))
        return GeLine(s, e);
    return GeLine(line.GetStart(), line.GetEnd());
}

int count_equal_points(const GePointArray& points, const GePoint4& p)
{
    int n = 0;
    for (const GePoint4& q : points.Points())
        if (q.AsVector().IsEqual(p, 1e-7))
            ++n;
    return n;
}

}  // namespace

bool GeConicalSurface::ResolveSeam()
{
    std::vector<GeCurve*> curves;
    CollectCurves(curves);
    const GeLine* seam[2] = {nullptr, nullptr};
    GeLine seam_line[2];
    for (std::size_t i = 0; i < curves.size() && seam[0] == nullptr; ++i) {
        const auto* a = dynamic_cast<const GeLine*>(curves[i]);
        if (a == nullptr)
            continue;
        for (std::size_t j = i + 1; j < curves.size(); ++j) {
            const auto* b = dynamic_cast<const GeLine*>(curves[j]);
            if (b == nullptr)
                continue;
            const GeLine la = source_line(*a), lb = source_line(*b);
            if (la.IsOverlapping(&lb, 1e-5)) {
                seam[0] = a;
                seam[1] = b;
                seam_line[0] = la;
                seam_line[1] = lb;
                break;
            }
        }
    }
    if (seam[0] == nullptr)
        return true;

    const GePoint4 s = seam_line[0].GetStart();
    const GeVector3 direction = IsCylinder() ? GetAxis() : seam_line[0].GetEnd().Subtract(s).Normalized();
    const GePoint4 far_reference = s.AddVector(direction.Scaled(-1e9));
    const auto on_seam = [&](const GePoint4& p) {
        double d = 0.0;
        return p.DistanceToLine(direction, s, d) && d < 1e-5;
    };
    const bool drop_seam_lines = seam_line[0].HasSameEndPoints(&seam_line[1], 1e-5);

    GePointArray seam_points;
    std::vector<std::unique_ptr<GeBoundedCurve>> cut;
    for (int l = 0; l < GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = GetLoop(l);
        auto kept = std::make_unique<GeBoundedCurve>();
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            if (c == nullptr)
                continue;
            if (drop_seam_lines && (c == seam[0] || c == seam[1]))
                continue;
            GePoint4 a, b;
            bool ends_known = false;
            if (const auto* line = dynamic_cast<const GeLine*>(c)) {
                a = line->GetStart();
                b = line->GetEnd();
                ends_known = true;
            } else if (const auto* arc = dynamic_cast<const GeArc*>(c)) {
                a = arc->ComputeStartPoint();
                b = arc->ComputeEndPoint();
                ends_known = true;
            } else if (const auto* ellipse = dynamic_cast<const GeEllipse*>(c)) {
                a = ellipse->ComputeStartPoint();
                b = ellipse->ComputeEndPoint();
                ends_known = !a.AsVector().IsEqual(b, 1e-7);  // a closed ellipse stays
            } else if (const auto* spline = dynamic_cast<const GeSplineCurve*>(c)) {
                const GePointArray points = spline->GetPointsByCount(24);
                if (points.GetSize() >= 2 && !points[0].AsVector().IsEqual(points[points.GetSize() - 1], 1e-7))
                    for (const GePoint4& p : {points[0], points[points.GetSize() - 1]})
                        if (on_seam(p))
                            seam_points.Add(p);
            }
            if (ends_known) {
                const bool a_on = on_seam(a), b_on = on_seam(b);
                if (a_on && b_on)
                    continue;  // runs along the seam
                if (a_on)
                    seam_points.Add(a);
                else if (b_on)
                    seam_points.Add(b);
            }
            kept->AddCurve(c->CloneCurve());
        }
        if (kept->GetCurveCount() > 0)
            cut.push_back(std::move(kept));
    }

    GePointArray distinct = seam_points.RemoveDuplicates(1e-7);
    std::vector<GePoint4> ordered = distinct.Points();
    std::stable_sort(ordered.begin(), ordered.end(), [&](const GePoint4& p, const GePoint4& q) {
        return p.DistanceTo(far_reference) < q.DistanceTo(far_reference);
    });
    std::vector<std::unique_ptr<GeBoundedCurve>> bridges;
    for (std::size_t a = 0; a + 1 < ordered.size();) {
        const bool odd_a = count_equal_points(seam_points, ordered[a]) % 2 == 1;
        const bool odd_b = count_equal_points(seam_points, ordered[a + 1]) % 2 == 1;
        if (!odd_a && !odd_b) {
            a += 2;
            continue;
        }
        auto bridge = std::make_unique<GeBoundedCurve>();
        bridge->AddCurve(std::make_unique<GeLine>(ordered[a], ordered[a + 1]));
        bridges.push_back(std::move(bridge));
        a += odd_a && odd_b ? 2 : 1;
    }

    DeleteLoops();
    for (auto& loop : cut)
        AppendLoopAsIs(std::move(loop));
    for (auto& loop : bridges)
        AppendLoopAsIs(std::move(loop));
    return true;
}
