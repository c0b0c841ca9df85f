#include "platform/kernel/faceter/region_triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace {

std::uint64_t side_key(int a, int b)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

int side_start(std::uint64_t key) { return static_cast<int>(key >> 32); }
int side_end(std::uint64_t key) { return static_cast<int>(key & 0xffffffffu); }

// The region is filled by wrapping: each open side (region on its left)
// gets the triangle whose third point sees it and whose circle is
// smallest on the left (the Delaunay choice); the triangle's other sides
// close open sides running the other way or become open sides themselves.
// The sides still open bound what is left to fill.
class wrapper {
public:
    wrapper(const std::vector<plane_point>& points) : p_(points)
    {
        double low_x = 1e300, low_y = 1e300, high_x = -1e300, high_y = -1e300;
        for (const plane_point& q : p_) {
            low_x = std::min(low_x, q.x);
            low_y = std::min(low_y, q.y);
            high_x = std::max(high_x, q.x);
            high_y = std::max(high_y, q.y);
        }
        const double size = std::max(high_x - low_x, high_y - low_y);
        eps_ = 1e-12 * size * size;
    }

    bool open(int a, int b)
    {
        if (a == b || !open_.insert(side_key(a, b)).second)
            return false;
        pending_.push_back(side_key(a, b));
        return true;
    }

    bool fill(std::vector<int>& triangles)
    {
        const std::size_t most = 4 * p_.size() + 16;
        while (!pending_.empty()) {
            const std::uint64_t side = pending_.back();
            pending_.pop_back();
            if (open_.count(side) == 0)
                continue;
            const int a = side_start(side), b = side_end(side);
            const int c = apex(a, b);
            if (c < 0 || triangles.size() / 3 >= most)
                return false;
            triangles.insert(triangles.end(), {a, b, c});
            open_.erase(side);
            if (!close_or_open(b, c) || !close_or_open(c, a))
                return false;
        }
        return open_.empty();
    }

private:
    double orient(int a, int b, int c) const
    {
        return (p_[b].x - p_[a].x) * (p_[c].y - p_[a].y) - (p_[b].y - p_[a].y) * (p_[c].x - p_[a].x);
    }

    // The point that makes the Delaunay triangle on the open side a-b and
    // leaves the triangle inside what is left to fill, or -1.
    int apex(int a, int b) const
    {
        const double mx = (p_[a].x + p_[b].x) / 2, my = (p_[a].y + p_[b].y) / 2;
        const double nx = p_[a].y - p_[b].y, ny = p_[b].x - p_[a].x;  // left of a-b
        const double half = ((p_[b].x - mx) * (p_[b].x - mx) + (p_[b].y - my) * (p_[b].y - my));
        std::vector<std::pair<double, int>> candidates;
        for (int c = 0; c < static_cast<int>(p_.size()); ++c) {
            if (c == a || c == b || orient(a, b, c) <= eps_)
                continue;
            // The circle's centre lies on the bisector of a-b at m + t n;
            // the smaller t, the larger the angle at c.
            const double dx = p_[c].x - mx, dy = p_[c].y - my;
            candidates.emplace_back((dx * dx + dy * dy - half) / (2 * (dx * nx + dy * ny)), c);
        }
        std::sort(candidates.begin(), candidates.end());
        for (const auto& [t, c] : candidates)
            if (fits(a, b, c))
                return c;
        return -1;
    }

    bool crosses(int x, int y, int p, int q) const
    {
        if (x == p || x == q || y == p || y == q)
            return false;
        const double o1 = orient(p, q, x), o2 = orient(p, q, y);
        const double o3 = orient(x, y, p), o4 = orient(x, y, q);
        return ((o1 > eps_ && o2 < -eps_) || (o1 < -eps_ && o2 > eps_)) &&
               ((o3 > eps_ && o4 < -eps_) || (o3 < -eps_ && o4 > eps_));
    }

    // Whether the triangle a-b-c holds no other point (inside or on a side)
    // and crosses no open side: then it lies in what is left to fill.
    bool fits(int a, int b, int c) const
    {
        for (int v = 0; v < static_cast<int>(p_.size()); ++v)
            if (v != a && v != b && v != c && orient(a, b, v) >= -eps_ && orient(b, c, v) >= -eps_ &&
                orient(c, a, v) >= -eps_)
                return false;
        for (const std::uint64_t side : open_) {
            const int p = side_start(side), q = side_end(side);
            if (crosses(b, c, p, q) || crosses(c, a, p, q))
                return false;
        }
        return true;
    }

    // A new triangle's side x-y (the triangle on its left) closes the open
    // side x-y, else leaves y-x open beyond it.
    bool close_or_open(int x, int y)
    {
        if (open_.erase(side_key(x, y)) > 0)
            return true;
        return open(y, x);
    }

    const std::vector<plane_point>& p_;
    double eps_ = 0;
    std::unordered_set<std::uint64_t> open_;
    std::vector<std::uint64_t> pending_;
};

}  // namespace

double signed_area(const std::vector<plane_point>& polygon)
{
    double twice = 0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
        const plane_point& a = polygon[i];
        const plane_point& b = polygon[(i + 1) % n];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

bool triangulate_region(const std::vector<plane_point>& points, const std::vector<std::array<int, 2>>& sides,
                        std::vector<int>& triangles)
{
    triangles.clear();
    wrapper w(points);
    for (const auto& [a, b] : sides)
        if (a < 0 || b < 0 || a >= static_cast<int>(points.size()) || b >= static_cast<int>(points.size()) ||
            !w.open(a, b))
            return false;
    return w.fill(triangles);
}
