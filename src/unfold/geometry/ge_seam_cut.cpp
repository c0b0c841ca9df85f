/*
 * Finds two overlapping lines in a surface's boundary, describes the seam they mark and rebuilds
 * the boundary without it. ge_find_seam_lines yields the line pointers and the copies it compared,
 * ge_seam_along turns these into a GeSeam with a distance test and an ordering point, and
 * ge_cut_at_seam applies that to the loops. The last step matches the lines by address, so the
 * surface must stay alive and keep its curves between the calls. The returned loops hold clones
 * and new lines, not the surface's own curves.
 */
#include "unfold/geometry/ge_seam_cut.h"

#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

// Counts the curve ends that met at p, so the list passed in must still hold its duplicates. The
// tolerance equals the one given to RemoveDuplicates in ge_cut_at_seam, so both agree on which
// ends are one point.
int count_equal_points(const GePointArray& points, const GePoint4& p)
{
    int n = 0;
    for (const GePoint4& q : points.Points())
        if (q.AsVector().IsEqual(p, 1e-7))
            ++n;
    return n;
}

// The open ends of a line, arc or open ellipse; false for other curves.
bool open_ends(const GeCurve& c, GePoint4& a, GePoint4& b)
{
    if (const auto* line = dynamic_cast<const GeLine*>(&c)) {
        a = line->GetStart();
        b = line->GetEnd();
        return true;
    }
    if (const auto* arc = dynamic_cast<const GeArc*>(&c)) {
        a = arc->ComputeStartPoint();
        b = arc->ComputeEndPoint();
        return true;
    }
    if (const auto* ellipse = dynamic_cast<const GeEllipse*>(&c)) {
        a = ellipse->ComputeStartPoint();
        b = ellipse->ComputeEndPoint();
        // Both points are already written when this gives false, so a caller must go by the result
        // and not by the points.
        return !a.AsVector().IsEqual(b, 1e-7);  // a closed ellipse stays
    }
    return false;
}

// The line as it came from the model: its source points when it has them.
GeLine source_line(const GeLine& line)
{
    GePoint4 s, e;
    if (line.GetSourcePoints(s, e))
        return GeLine(s, e);
    return GeLine(line.GetStart(), line.GetEnd());
}

}  // namespace

bool ge_find_seam_lines(const GeSurface& surface, bool use_source_points, const GeLine* lines[2], GeLine as_compared[2])
{
    std::vector<GeCurve*> curves;
    surface.CollectCurves(curves);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const auto* a = dynamic_cast<const GeLine*>(curves[i]);
        if (a == nullptr)
            continue;
        const GeLine la = use_source_points ? source_line(*a) : GeLine(a->GetStart(), a->GetEnd());
        // Starting past i keeps a line from being paired with itself.
        for (std::size_t j = i + 1; j < curves.size(); ++j) {
            const auto* b = dynamic_cast<const GeLine*>(curves[j]);
            if (b == nullptr)
                continue;
            const GeLine lb = use_source_points ? source_line(*b) : GeLine(b->GetStart(), b->GetEnd());
            if (la.IsOverlapping(&lb, 1e-5)) {
                // The boundary's own pointers go out beside the copies because ge_cut_at_seam
                // recognises the seam lines by address, which a copy would not match.
                lines[0] = a;
                lines[1] = b;
                as_compared[0] = la;
                as_compared[1] = lb;
                return true;
            }
        }
    }
    return false;
}

GeSeam ge_seam_along(const GeLine* lines[2], const GeLine as_compared[2], const GePoint4& point,
                     const GeVector3& direction, double far_distance)
{
    GeSeam seam;
    seam.first = lines[0];
    seam.second = lines[1];
    seam.drop_lines = as_compared[0].HasSameEndPoints(&as_compared[1], 1e-5);
    // Point and direction are captured by value, so the test stays valid after the arguments are
    // gone. A point whose distance cannot be computed counts as off the seam.
    seam.on_seam = [point, direction](const GePoint4& p) {
        double d = 0.0;
        return p.DistanceToLine(direction, point, d) && d < 1e-5;
    };
    // With point (0,0,0), direction (0,0,1) and far_distance 1000 this is (0,0,-1000); seam points
    // at z = 2 and z = 5 then lie 1002 and 1005 away and sort in seam order. A distance too short
    // would put points on both sides and mix the order.
    seam.far_reference = point.AddVector(direction.Scaled(-far_distance));
    return seam;
}

std::vector<std::unique_ptr<GeBoundedCurve>> ge_cut_at_seam(const GeSurface& surface, const GeSeam& seam)
{
    GePointArray seam_points;
    std::vector<std::unique_ptr<GeBoundedCurve>> loops;
    for (int l = 0; l < surface.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = surface.GetLoop(l);
        auto kept = std::make_unique<GeBoundedCurve>();
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            if (c == nullptr)
                continue;
            // When drop_lines is false the two lines still pass through the end test below, which
            // drops them if both ends are on the seam.
            if (seam.drop_lines && (c == seam.first || c == seam.second))
                continue;
            GePoint4 a, b;
            bool straight = open_ends(*c, a, b);
            if (const auto* spline = dynamic_cast<const GeSplineCurve*>(c)) {
                const GePointArray points = spline->GetPointsByCount(24);
                // A closed spline fails this test, so it is kept whole and adds no seam points.
                if (points.GetSize() >= 2 && !points[0].AsVector().IsEqual(points[points.GetSize() - 1], 1e-7)) {
                    a = points[0];
                    b = points[points.GetSize() - 1];
                    straight = seam.straight_splines_lie_on_it && points.AreDirectionsAligned(1e-5);
                    // A spline not taken as straight is kept even with both ends on the seam, so
                    // both may be recorded here, whereas the block below records at most one end
                    // per curve.
                    if (!straight)
                        for (const GePoint4& p : {a, b})
                            if (seam.on_seam(p))
                                seam_points.Add(p);
                }
            }
            if (straight) {
                const bool a_on = seam.on_seam(a), b_on = seam.on_seam(b);
                if (a_on && b_on)
                    continue;  // runs along the seam
                if (a_on)
                    seam_points.Add(a);
                else if (b_on)
                    seam_points.Add(b);
            }
            kept->AddCurve(c->CloneCurve());
        }
        // A loop that lost all its curves is left out, so result indices need not match the
        // surface's loop indices.
        if (kept->GetCurveCount() > 0)
            loops.push_back(std::move(kept));
    }

    // Seam points in order along the seam (points the same distance along it
    // keep the order they were met in); an odd count of curve ends at a point
    // leaves it loose, to be joined to its neighbour.
    const std::vector<GePoint4> ordered =
        seam_points.RemoveDuplicates(1e-7)
            .OrderedBy([&seam](const GePoint4& p) { return p.DistanceTo(seam.far_reference); }, 1e-8)
            .Points();
    // Counts 1,1,1,1 give bridges 0-1 and 2-3 and leave the middle gap open. Counts 1,2,1 give 0-1
    // and then 1-2, as a step of one lets the loose end carry on through the even point. With
    // fewer than two points nothing is joined.
    for (std::size_t a = 0; a + 1 < ordered.size();) {
        const bool odd_a = count_equal_points(seam_points, ordered[a]) % 2 == 1;
        const bool odd_b = count_equal_points(seam_points, ordered[a + 1]) % 2 == 1;
        if (!odd_a && !odd_b) {
            a += 2;
            continue;
        }
        auto bridge = std::make_unique<GeBoundedCurve>();
        bridge->AddCurve(std::make_unique<GeLine>(ordered[a], ordered[a + 1]));
        loops.push_back(std::move(bridge));
        a += odd_a && odd_b ? 2 : 1;
    }
    return loops;
}
