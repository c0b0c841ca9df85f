/*
 * Finds which triangles of a planar mesh must go so that new holes can be cut into it, and the
 * outline they leave. plane_mesh first indexes the triangles round each point; its neighbour
 * search and its boundary walk rest on that index. find_cavity then collects the triangles the
 * holes touch, grows that set across shared sides, gathers the outline and last tests that each
 * hole lies clear inside it. The outline and area stand only if every step passes: a doubtful case
 * ends in false. plane_tests gives the touch tests one shared tolerance.
 */
#include "platform/kernel/faceter/mesh_cavity.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// Most triangles a cavity may hold before the change no longer counts as local.
constexpr std::size_t largest_cavity = 4096;

// Starts inside out, so the first point sets all four bounds and a box without points overlaps
// nothing.
struct plane_box {
    double low_x = 1e300, low_y = 1e300, high_x = -1e300, high_y = -1e300;
    void extend(const plane_point& p)
    {
        low_x = std::min(low_x, p.x);
        low_y = std::min(low_y, p.y);
        high_x = std::max(high_x, p.x);
        high_y = std::max(high_y, p.y);
    }
    bool overlaps(const plane_box& o, double margin) const
    {
        return low_x <= o.high_x + margin && o.low_x <= high_x + margin && low_y <= o.high_y + margin &&
               o.low_y <= high_y + margin;
    }
};

// Distances below this count as touching.
class plane_tests {
public:
    explicit plane_tests(double tolerance) : tol_(tolerance) {}

    // The signed distance of p from the line a-b, positive on its left.
    static double side(const plane_point& a, const plane_point& b, const plane_point& p)
    {
        // For a = (0,0), b = (4,0) and p = (1,2) this gives (4 * 2 - 0 * 1) / 4 = 2. When a and b
        // coincide there is no line, and the plain distance from a is returned, which is never
        // negative.
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        return length > 0 ? (dx * (p.y - a.y) - dy * (p.x - a.x)) / length : std::hypot(p.x - a.x, p.y - a.y);
    }

    // Whether p lies on the closed segment a-b.
    bool on_segment(const plane_point& a, const plane_point& b, const plane_point& p) const
    {
        if (std::fabs(side(a, b, p)) > tol_)
            return false;
        const double dx = b.x - a.x, dy = b.y - a.y;
        // The dot product is the distance along a-b times the length, so the limits below are
        // scaled by the length too and leave a slack of tol_ past either end. On a segment of
        // length 4, a point 1 along gives 4, between 0 and 16.
        const double along = dx * (p.x - a.x) + dy * (p.y - a.y);
        const double length = std::hypot(dx, dy);
        return along >= -tol_ * length && along <= length * (length + tol_);
    }

    // Whether the closed segments a-b and c-d cross or touch.
    bool meet(const plane_point& a, const plane_point& b, const plane_point& c, const plane_point& d) const
    {
        // A clean crossing needs the ends of each segment beyond the tolerance on opposite sides
        // of the other. Touching ends and collinear overlaps fail that, and are caught by looking
        // for an end of one segment on the other.
        const double s1 = side(c, d, a), s2 = side(c, d, b), s3 = side(a, b, c), s4 = side(a, b, d);
        if (((s1 > tol_ && s2 < -tol_) || (s1 < -tol_ && s2 > tol_)) &&
            ((s3 > tol_ && s4 < -tol_) || (s3 < -tol_ && s4 > tol_)))
            return true;
        return on_segment(c, d, a) || on_segment(c, d, b) || on_segment(a, b, c) || on_segment(a, b, d);
    }

    // Whether p lies in the closed counter-clockwise triangle a-b-c.
    bool in_triangle(const plane_point& a, const plane_point& b, const plane_point& c, const plane_point& p) const
    {
        return side(a, b, p) >= -tol_ && side(b, c, p) >= -tol_ && side(c, a, p) >= -tol_;
    }

    // Whether p lies inside the polygon (even-odd rule).
    static bool in_polygon(const std::vector<plane_point>& polygon, const plane_point& p)
    {
        bool inside = false;
        // Counts the sides that a ray from p towards larger x crosses. Comparing a.y and b.y with
        // p.y by the same strict test counts a corner at p's height once and skips level sides, so
        // the division is never by zero.
        for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
            const plane_point& a = polygon[i];
            const plane_point& b = polygon[j];
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }

    // Three tests, since no one of them is enough: a polygon within the triangle shows up by its
    // points, a triangle within the polygon by its corners, and a narrow polygon passing right
    // through, with no point of either inside the other, only by crossing sides.
    bool triangle_meets_polygon(const std::array<plane_point, 3>& t, const std::vector<plane_point>& polygon) const
    {
        for (const plane_point& p : polygon)
            if (in_triangle(t[0], t[1], t[2], p))
                return true;
        for (const plane_point& p : t)
            if (in_polygon(polygon, p))
                return true;
        for (std::size_t i = 0, n = polygon.size(); i < n; ++i)
            for (int k = 0; k < 3; ++k)
                if (meet(t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>((k + 1) % 3)], polygon[i],
                         polygon[(i + 1) % n]))
                    return true;
        return false;
    }

    double tolerance() const { return tol_; }

private:
    double tol_;
};

// Positive for counter-clockwise corners: (0,0), (2,0), (0,2) give 4, twice the area of 2.
double twice_area(const plane_point& a, const plane_point& b, const plane_point& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether the triangle's circle holds any of the points (strictly).
bool circle_holds_any(const std::array<plane_point, 3>& t, const std::vector<plane_point>& points)
{
    // Works relative to t[0], so the centre (ux, uy) is an offset from it. For (0,0), (2,0),
    // (0,2): d = 8, b2 = c2 = 4, the centre is (1,1) and r2 is 2.
    const double bx = t[1].x - t[0].x, by = t[1].y - t[0].y;
    const double cx = t[2].x - t[0].x, cy = t[2].y - t[0].y;
    const double d = 2 * (bx * cy - by * cx);
    // Corners on one line have no circle; answering true draws such a triangle into the cavity, to
    // be replaced.
    if (d == 0)
        return true;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / d, uy = (bx * c2 - cx * b2) / d;
    const double r2 = ux * ux + uy * uy;
    const double ox = t[0].x + ux, oy = t[0].y + uy;
    for (const plane_point& p : points) {
        const double dx = p.x - ox, dy = p.y - oy;
        // The slight shrink keeps rounding from counting points on the circle itself, so the
        // cavity does not grow over triangles that are Delaunay already.
        if (dx * dx + dy * dy < r2 * (1 - 1e-10))
            return true;
    }
    return false;
}

}  // namespace

// Keeps only a reference to triangles, so the caller's list must outlive the mesh and stay
// unchanged, and every index in it must lie within points. The index is a counting sort: triangles
// {0,1,2} and {0,2,3} on four points give first_ = {0,2,3,5,6}, so point 2 has round_[3] and
// round_[4].
plane_mesh::plane_mesh(std::vector<plane_point> points, const std::vector<int>& triangles)
    : points_(std::move(points)), triangles_(triangles), first_(points_.size() + 1, 0)
{
    for (int p : triangles_)
        ++first_[static_cast<std::size_t>(p) + 1];
    for (std::size_t i = 1; i < first_.size(); ++i)
        first_[i] += first_[i - 1];
    round_.resize(triangles_.size());
    // A separate write position per point, so that first_ keeps the starts.
    std::vector<int> fill(first_.begin(), first_.end() - 1);
    for (std::size_t i = 0; i < triangles_.size(); ++i)
        round_[static_cast<std::size_t>(fill[static_cast<std::size_t>(triangles_[i])]++)] = static_cast<int>(i / 3);
}

int plane_mesh::beside(int a, int b) const
{
    const auto p = static_cast<std::size_t>(b);
    // Neighbouring counter-clockwise triangles run their shared side in opposite directions, so a
    // triangle round b with b followed by a is the one beyond.
    for (int i = first_[p]; i < first_[p + 1]; ++i) {
        const int s = round_[static_cast<std::size_t>(i)];
        const std::array<int, 3> t = triangle(s);
        for (int k = 0; k < 3; ++k)
            if (t[static_cast<std::size_t>(k)] == b && t[static_cast<std::size_t>((k + 1) % 3)] == a)
                return s;
    }
    return -1;
}

// Walks the boundary from a-b back to it, adding up twice the enclosed area. The face lies left of
// every boundary side, so the outer loop gives a positive sum and a hole's loop a negative one.
// a-b must be a boundary side.
bool plane_mesh::on_outer_loop(int a, int b) const
{
    double twice = 0;
    int x = a, y = b;
    // The bound ends a walk that never gets back to a-b.
    for (std::size_t steps = 0; steps <= points_.size(); ++steps) {
        const plane_point& p = points_[static_cast<std::size_t>(x)];
        const plane_point& q = points_[static_cast<std::size_t>(y)];
        twice += p.x * q.y - q.x * p.y;
        // The boundary side leaving y.
        int z = -1;
        const auto py = static_cast<std::size_t>(y);
        for (int i = first_[py]; i < first_[py + 1] && z < 0; ++i) {
            const std::array<int, 3> t = triangle(round_[static_cast<std::size_t>(i)]);
            for (int k = 0; k < 3; ++k)
                if (t[static_cast<std::size_t>(k)] == y) {
                    const int next = t[static_cast<std::size_t>((k + 1) % 3)];
                    if (beside(y, next) < 0)
                        z = next;
                }
        }
        // The boundary breaks off here; true makes find_cavity refuse, as it does for the outer
        // loop.
        if (z < 0)
            return true;
        x = y;
        y = z;
        if (x == a && y == b)
            return twice > 0;
    }
    return true;  // no loop found: not clear, so not local
}

bool find_cavity(const plane_mesh& mesh, const std::vector<std::vector<plane_point>>& holes, mesh_cavity& cavity)
{
    // Filled step by step, so after a false return it may hold a partial cavity that must not be
    // used.
    cavity = mesh_cavity{};
    const std::vector<plane_point>& points = mesh.points();
    std::vector<plane_box> hole_boxes(holes.size());
    std::vector<plane_point> hole_points;
    plane_box all;
    for (std::size_t h = 0; h < holes.size(); ++h) {
        if (holes[h].size() < 3)
            return false;
        for (const plane_point& p : holes[h]) {
            hole_boxes[h].extend(p);
            all.extend(p);
            hole_points.push_back(p);
        }
    }
    if (holes.empty())
        return false;
    // Scales with the spread of the holes, not of the mesh, and never falls under 1e-9: holes
    // spread over 50 units give 5e-8.
    const plane_tests test(1e-9 * std::max({1.0, all.high_x - all.low_x, all.high_y - all.low_y}));
    auto corners = [&](int t) {
        const std::array<int, 3> i = mesh.triangle(t);
        return std::array<plane_point, 3>{points[static_cast<std::size_t>(i[0])],
                                          points[static_cast<std::size_t>(i[1])],
                                          points[static_cast<std::size_t>(i[2])]};
    };

    // The triangles the holes overlap...
    std::vector<char> taken(static_cast<std::size_t>(mesh.triangle_count()), 0);
    for (int t = 0; t < mesh.triangle_count(); ++t) {
        const std::array<plane_point, 3> c = corners(t);
        plane_box box;
        for (const plane_point& p : c)
            box.extend(p);
        // One comparison with the joint box drops triangles far from every hole before the
        // costlier tests per hole.
        if (!box.overlaps(all, test.tolerance()))
            continue;
        for (std::size_t h = 0; h < holes.size() && !taken[static_cast<std::size_t>(t)]; ++h)
            if (box.overlaps(hole_boxes[h], test.tolerance()) && test.triangle_meets_polygon(c, holes[h])) {
                taken[static_cast<std::size_t>(t)] = 1;
                cavity.triangles.push_back(t);
            }
    }
    // Holes that touch no triangle lie off the face.
    if (cavity.triangles.empty())
        return false;
    // ...and those beside them whose circle holds a hole point.
    for (std::size_t next = 0; next < cavity.triangles.size(); ++next) {
        // The list grows while it is read, so the neighbours of newly taken triangles are looked
        // at in their turn. Growth stops at the boundary and at triangles whose circles hold no
        // hole point.
        const std::array<int, 3> i = mesh.triangle(cavity.triangles[next]);
        for (int k = 0; k < 3; ++k) {
            const int s = mesh.beside(i[static_cast<std::size_t>(k)], i[static_cast<std::size_t>((k + 1) % 3)]);
            if (s < 0 || taken[static_cast<std::size_t>(s)] || !circle_holds_any(corners(s), hole_points))
                continue;
            taken[static_cast<std::size_t>(s)] = 1;
            cavity.triangles.push_back(s);
            if (cavity.triangles.size() > largest_cavity)
                return false;
        }
    }

    // The sides round the cavity; it must not touch itself nor reach the outer loop.
    std::unordered_map<int, int> leaving;
    for (int t : cavity.triangles) {
        const std::array<int, 3> i = mesh.triangle(t);
        const std::array<plane_point, 3> c = corners(t);
        cavity.area += twice_area(c[0], c[1], c[2]) / 2;
        for (int k = 0; k < 3; ++k) {
            const int a = i[static_cast<std::size_t>(k)], b = i[static_cast<std::size_t>((k + 1) % 3)];
            // A side shared by two taken triangles is inside the cavity and drops out of the
            // outline.
            const int s = mesh.beside(a, b);
            if (s >= 0 && taken[static_cast<std::size_t>(s)])
                continue;
            // Each outline point may start one side only; a second means the cavity pinches there.
            // A boundary side of an existing hole is allowed and joins the outline, so a cavity
            // can run round that hole.
            if (++leaving[a] > 1 || (s < 0 && mesh.on_outer_loop(a, b)))
                return false;
            cavity.sides.push_back({a, b});
        }
    }

    // Each hole strictly inside the cavity, clear of its sides, of its
    // points and of the other holes.
    for (std::size_t h = 0; h < holes.size(); ++h) {
        const std::vector<plane_point>& hole = holes[h];
        for (std::size_t i = 0, n = hole.size(); i < n; ++i) {
            const plane_point& a = hole[i];
            const plane_point& b = hole[(i + 1) % n];
            for (const auto& [p, q] : cavity.sides)
                if (test.meet(a, b, points[static_cast<std::size_t>(p)], points[static_cast<std::size_t>(q)]))
                    return false;
            // Starting at h + 1 compares each pair of holes once.
            for (std::size_t g = h + 1; g < holes.size(); ++g)
                for (std::size_t j = 0, m = holes[g].size(); j < m; ++j)
                    if (test.meet(a, b, holes[g][j], holes[g][(j + 1) % m]))
                        return false;
            // Clear of the sides is not enough, as a hole beyond the outline is clear of them too:
            // each point must also lie in some cavity triangle.
            bool inside = false;
            for (std::size_t t = 0; t < cavity.triangles.size() && !inside; ++t) {
                const std::array<plane_point, 3> c = corners(cavity.triangles[t]);
                inside = test.in_triangle(c[0], c[1], c[2], a);
            }
            if (!inside)
                return false;
        }
        // No sides meet by now, so a hole is either wholly within another or wholly outside it,
        // and one point settles which.
        for (std::size_t g = 0; g < holes.size(); ++g)
            if (g != h && plane_tests::in_polygon(holes[g], hole.front()))
                return false;
        // Catches a hole drawn round an existing one: no side is crossed, but outline points lie
        // within it. The sides form closed loops, so their first points cover the whole outline.
        for (const auto& [p, q] : cavity.sides)
            if (plane_tests::in_polygon(hole, points[static_cast<std::size_t>(p)]))
                return false;
    }
    return true;
}
