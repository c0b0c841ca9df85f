/*
 * Decides whether two flat faces cover common area in the xy plane. Each face is reduced to its
 * largest outline as a polygon, bounding boxes settle the clearly separate pairs, and the rest are
 * tested for crossing edges and then for points of one polygon inside the other. Contact within
 * the tolerance does not count as overlap, so neighbours that share a border pass as separate.
 */
#include "unfold_workflow/flat_overlap.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_plane_surface.h"

namespace unfold_workflow {

namespace {

// Curved outline pieces are followed at this spacing.
constexpr double outline_spacing = 0.5;

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

using Polygon = std::vector<Point2>;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. Divided by the length of o to a it is the distance of b from that line.
double cross(const Point2& o, const Point2& a, const Point2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The shoelace sum, positive for a counter-clockwise outline; an empty polygon gives 0.
double signed_area(const Polygon& p)
{
    double area = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point2& a = p[i];
        const Point2& b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2.0;
}

// The outline with the largest area, its repeated points dropped.
Polygon outer_outline(const GePlaneSurface& face)
{
    Polygon best;
    double best_area = 0.0;
    for (int l = 0; l < face.GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = face.GetLoop(l);
        if (loop == nullptr)
            continue;
        const GePointArray points = loop->GetVertexPoints(outline_spacing);
        Polygon polygon;
        for (int i = 0; i < points.GetSize(); ++i) {
            const Point2 p{points[i].x, points[i].y};
            if (polygon.empty() || std::hypot(p.x - polygon.back().x, p.y - polygon.back().y) > 1e-9)
                polygon.push_back(p);
        }
        // A closed curve may repeat its first point at the end, which would add a zero-length
        // edge.
        while (polygon.size() > 1 &&
               std::hypot(polygon.front().x - polygon.back().x, polygon.front().y - polygon.back().y) <= 1e-9)
            polygon.pop_back();
        const double area = std::fabs(signed_area(polygon));
        // The result is therefore either empty or has at least three points and a positive area,
        // which the tests below rely on.
        if (polygon.size() >= 3 && area > best_area) {
            best_area = area;
            best = std::move(polygon);
        }
    }
    return best;
}

double distance_to_segment(const Point2& p, const Point2& a, const Point2& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // A zero-length segment is treated as its point a. Otherwise t is clamped to the ends: for p
    // (5, 3) and a segment from (0, 0) to (3, 0), 5/3 becomes 1 and the distance is about 3.61.
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Inside the polygon and farther than the tolerance from its outline.
bool strictly_inside(const Point2& p, const Polygon& polygon, double tolerance)
{
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point2& a = polygon[i];
        const Point2& b = polygon[j];
        if (distance_to_segment(p, a, b) <= tolerance)
            return false;
        // Counts crossings of a ray towards positive x. The uneven comparison counts a shared
        // vertex once and skips horizontal edges, so the division never has a zero divisor.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Two outline edges crossing each other away from their ends.
bool edges_cross(const Polygon& a, const Polygon& b, double tolerance)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Point2& p1 = a[i];
        const Point2& p2 = a[(i + 1) % a.size()];
        const double la = std::hypot(p2.x - p1.x, p2.y - p1.y);
        for (std::size_t j = 0; j < b.size(); ++j) {
            const Point2& q1 = b[j];
            const Point2& q2 = b[(j + 1) % b.size()];
            const double lb = std::hypot(q2.x - q1.x, q2.y - q1.y);
            if (la <= 0.0 || lb <= 0.0)
                continue;
            // Signed distances of each segment's ends from the other's line.
            const double d1 = cross(p1, p2, q1) / la;
            const double d2 = cross(p1, p2, q2) / la;
            const double d3 = cross(q1, q2, p1) / lb;
            const double d4 = cross(q1, q2, p2) / lb;
            // Both edges must have their ends on opposite sides of the other, each farther than
            // the tolerance. With a tolerance of 0.01, ends at 0.005 and -3 are a touch, not a
            // crossing.
            if (((d1 > tolerance && d2 < -tolerance) || (d1 < -tolerance && d2 > tolerance)) &&
                ((d3 > tolerance && d4 < -tolerance) || (d3 < -tolerance && d4 > tolerance)))
                return true;
        }
    }
    return false;
}

// A point just inside the polygon beside the middle of each edge, lying in
// the other polygon.
bool reaches_into(const Polygon& a, const Polygon& b, double tolerance)
{
    // The left side of an edge is the inner one only for a counter-clockwise outline; the sign
    // turns the offset round for a clockwise one.
    const double sense = signed_area(a) > 0.0 ? 1.0 : -1.0;
    const double inset = 2.0 * tolerance;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Point2& p = a[i];
        const Point2& q = a[(i + 1) % a.size()];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        // An edge no longer than four tolerances is too short for a meaningful point beside its
        // middle.
        if (length <= 2.0 * inset)
            continue;
        // For a counter-clockwise square with an edge from (0, 0) to (10, 0) and a tolerance of
        // 0.1, the point is (5, 0.2).
        const Point2 inside{(p.x + q.x) / 2.0 - sense * (q.y - p.y) / length * inset,
                            (p.y + q.y) / 2.0 + sense * (q.x - p.x) / length * inset};
        if (strictly_inside(inside, b, tolerance / 2.0))
            return true;
    }
    return false;
}

}  // namespace

bool flat_faces_overlap(const GePlaneSurface& a, const GePlaneSurface& b, double tolerance)
{
    const Polygon pa = outer_outline(a);
    const Polygon pb = outer_outline(b);
    if (pa.empty() || pb.empty())
        return false;
    const auto box = [](const Polygon& p, double& x0, double& y0, double& x1, double& y1) {
        x0 = y0 = 1e300;
        x1 = y1 = -1e300;
        for (const Point2& q : p) {
            x0 = std::min(x0, q.x);
            y0 = std::min(y0, q.y);
            x1 = std::max(x1, q.x);
            y1 = std::max(y1, q.y);
        }
    };
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    box(pa, ax0, ay0, ax1, ay1);
    box(pb, bx0, by0, bx1, by1);
    // Boxes that share no more than the tolerance on one axis cannot overlap: with x ranges 0 to
    // 10 and 10 to 20 the pair ends here.
    if (ax1 <= bx0 + tolerance || bx1 <= ax0 + tolerance || ay1 <= by0 + tolerance || by1 <= ay0 + tolerance)
        return false;
    // Crossings miss a face lying wholly within the other and two identical outlines; the inner
    // points find these, and both orders are needed because either face may be the contained one.
    return edges_cross(pa, pb, tolerance) || reaches_into(pa, pb, tolerance) || reaches_into(pb, pa, tolerance);
}

}  // namespace unfold_workflow
