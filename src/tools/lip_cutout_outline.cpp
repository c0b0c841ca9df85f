#include "tools/lip_cutout_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/kernel/math/tolerances.h"
#include "sketch/sketch_feature.h"

namespace lip_cutout {

namespace {

constexpr double one_degree = 0.017453292519943295;

int wrapped(int index, int count) { return ((index % count) + count) % count; }

// Two directions on one line (either way round) within one degree.
bool collinear(const SPAvector& a, const SPAvector& b)
{
    const double la = a.len(), lb = b.len();
    if (la < zero_length || lb < zero_length)
        return false;
    const double angle = std::acos(std::clamp((a % b) / (la * lb), -1.0, 1.0));
    return angle < one_degree || angle > std::numbers::pi - one_degree;
}

double cross_z(const SPAposition& o, const SPAposition& p, const SPAposition& q)
{
    return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
}

// Whether p lies on the segment from a to b, within the kernel's resolution.
bool on_segment(const SPAposition& p, const SPAposition& a, const SPAposition& b)
{
    const SPAvector ab = b - a;
    const double length_squared = ab % ab;
    const double t = length_squared > 0.0 ? std::clamp(((p - a) % ab) / length_squared, 0.0, 1.0) : 0.0;
    return (p - (a + t * ab)).len() <= SPAresabs;
}

// Whether two sides cross or touch; touching takes in an end lying on the
// other side and the two lying along each other.
bool segments_meet(const SPAposition& a, const SPAposition& b, const SPAposition& c, const SPAposition& d)
{
    const double d1 = cross_z(c, d, a), d2 = cross_z(c, d, b), d3 = cross_z(a, b, c), d4 = cross_z(a, b, d);
    const bool cross_over = ((d1 > zero_length && d2 < -zero_length) || (d1 < -zero_length && d2 > zero_length)) &&
                            ((d3 > zero_length && d4 < -zero_length) || (d3 < -zero_length && d4 > zero_length));
    return cross_over || on_segment(a, c, d) || on_segment(b, c, d) || on_segment(c, a, b) || on_segment(d, a, b);
}

// The side from b to c runs back along the side from a to b.
bool folds_back(const SPAposition& a, const SPAposition& b, const SPAposition& c)
{
    const SPAvector u = b - a, v = c - b;
    return std::fabs(cross_z(a, b, c)) <= SPAresabs * std::max(u.len(), v.len()) && u % v < 0.0;
}

// Twice the area the vertices enclose, positive when they run
// counter-clockwise.
double signed_double_area(const std::vector<SPAposition>& p)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const SPAposition& a = p[i];
        const SPAposition& b = p[(i + 1) % p.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum;
}

}  // namespace

const SPAposition& Outline::start() const { return vertices[static_cast<std::size_t>(side)]; }

const SPAposition& Outline::end() const
{
    return vertices[static_cast<std::size_t>(wrapped(side + 1, static_cast<int>(vertices.size())))];
}

Neighbours Outline::neighbours() const
{
    const int n = static_cast<int>(vertices.size());
    return {vertices[static_cast<std::size_t>(wrapped(side - 1, n))],
            vertices[static_cast<std::size_t>(wrapped(side + 2, n))]};
}

std::vector<SPAposition> profile_vertices(const sketch_feature* sketch)
{
    std::vector<SPAposition> p;
    for (int k = 0; sketch != nullptr && k < sketch->get_VertexCount(); ++k)
        p.push_back(sketch->get_VertexPosition(k));
    return p;
}

Outline outline_of(sketch_feature* sketch, int start_vertex)
{
    Outline outline;
    std::vector<SPAposition> vertices = profile_vertices(sketch);
    const int n = static_cast<int>(vertices.size());
    if (n < 3)
        return outline;
    outline.vertices = std::move(vertices);
    outline.side = wrapped(start_vertex, n);
    outline.side_takes_vertices = sketch->accepts_Vertex(outline.side);
    return outline;
}

bool ProfileChanges::inserts() const
{
    return std::any_of(steps.begin(), steps.end(),
                       [](const ProfileChange& s) { return s.kind == ProfileChange::Kind::insert_after; });
}

ProfileChanges changes_for(const Outline& outline, const Corners& c)
{
    ProfileChanges made;
    const int n = static_cast<int>(outline.vertices.size());
    if (n < 3)
        return made;
    int i = outline.side;
    const SPAposition start = outline.start(), end = outline.end();
    const Neighbours around = outline.neighbours();
    const SPAvector before = start - around.before;
    const SPAvector after = around.after - end;
    const auto insert = [&](int vertex, const SPAposition& at) {
        made.steps.push_back({ProfileChange::Kind::insert_after, vertex, at});
    };
    const auto move = [&](int vertex, const SPAposition& at) {
        made.steps.push_back({ProfileChange::Kind::move, vertex, at});
    };
    const bool at_start = c.values.distance1 == 0.0, at_end = c.values.distance2 == 0.0;
    if (!at_start && !at_end) {
        insert(i, c.lip_start);
        insert(i + 1, c.outer_start);
        insert(i + 2, c.outer_end);
        insert(i + 3, c.lip_end);
        made.measured = {
            {c.lip_start, start}, {c.outer_start, c.lip_start}, {c.outer_end, c.lip_end}, {c.lip_end, end}};
    } else if (at_start && !at_end) {
        insert(i, c.outer_end);
        insert(i + 1, c.lip_end);
        made.measured = {{c.outer_end, c.lip_end}, {c.lip_end, end}};
        if (collinear(before, c.outer_start - start)) {
            move(i, c.outer_start);
        } else {
            insert(i, c.outer_start);
            made.measured.emplace_back(c.outer_start, start);
        }
    } else if (!at_start && at_end) {
        insert(i, c.lip_start);
        insert(i + 1, c.outer_start);
        made.measured = {{c.lip_start, start}, {c.outer_start, c.lip_start}};
        if (collinear(after, end - c.outer_end)) {
            move(wrapped(i + 3, n + 2), c.outer_end);
        } else {
            insert(i + 2, c.outer_end);
            made.measured.emplace_back(c.outer_end, end);
        }
    } else {
        int end_index = wrapped(i + 1, n);
        if (collinear(before, c.outer_start - start)) {
            move(i, c.outer_start);
        } else {
            insert(i, c.outer_start);
            made.measured.emplace_back(c.outer_start, start);
            end_index = wrapped(i + 2, n + 1);
            ++i;
        }
        if (collinear(after, end - c.outer_end)) {
            move(end_index, c.outer_end);
        } else {
            insert(i, c.outer_end);
            made.measured.emplace_back(c.outer_end, end);
        }
    }
    return made;
}

std::vector<SPAposition> changed_vertices(const Outline& outline, const ProfileChanges& changes)
{
    std::vector<SPAposition> p = outline.vertices;
    for (const ProfileChange& step : changes.steps) {
        const auto at = static_cast<std::size_t>(step.vertex);
        if (step.kind == ProfileChange::Kind::move)
            p[at] = step.at;
        else
            p.insert(p.begin() + static_cast<std::ptrdiff_t>(at + 1), step.at);
    }
    return p;
}

bool stays_one_plate(const std::vector<SPAposition>& before, const std::vector<SPAposition>& after)
{
    const std::size_t n = after.size();
    if (n < 3)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const SPAposition& a = after[i];
        const SPAposition& b = after[(i + 1) % n];
        if ((b - a).len() < SPAresabs || folds_back(a, b, after[(i + 2) % n]))
            return false;
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            if (segments_meet(a, b, after[j], after[(j + 1) % n]))
                return false;
        }
    }
    const double was = signed_double_area(before), is = signed_double_area(after);
    return std::fabs(was) < zero_length || was * is > 0.0;
}

Corners corners_for(const Outline& outline, const Values& values)
{
    if (outline.vertices.size() < 3)
        return {};
    Corners c = corners_for(outline.start(), outline.end(), values, outline.neighbours());
    if (!c.valid)
        return c;
    const ProfileChanges changes = changes_for(outline, c);
    if (changes.inserts() && !outline.side_takes_vertices)
        c.valid = false;
    else if (!stays_one_plate(outline.vertices, changed_vertices(outline, changes)))
        c.valid = false;
    return c;
}

}  // namespace lip_cutout
