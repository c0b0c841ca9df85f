#include "tools/lip_cutout_outline.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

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

bool is_arc(const SketchProfile& p, int side) { return p.R[static_cast<std::size_t>(side)] != 0.0; }

// The direction the side runs in at one of its ends: its chord, or an
// arc's tangent there.
SPAvector direction_at(const SketchProfile& p, int side, bool at_end)
{
    const int n = p.count();
    const SPAposition& from = p.P[static_cast<std::size_t>(side)];
    const SPAposition& to = p.P[static_cast<std::size_t>(wrapped(side + 1, n))];
    if (!is_arc(p, side))
        return to - from;
    const SPAvector radial = (at_end ? to : from) - p.C[static_cast<std::size_t>(side)];
    return arc_turning(p, side) * SPAvector(-radial.y(), radial.x(), 0.0);
}

SPAposition chord_middle(const SPAposition& a, const SPAposition& b) { return a + 0.5 * (b - a); }

// The arcs beside vertex k of `p` carried to the vertex's new place q, as
// the sketch carries them; false where one cannot reach.
bool move_vertex(SketchProfile& p, int k, const SPAposition& q)
{
    const int n = p.count();
    const auto index = [&](int i) { return static_cast<std::size_t>(wrapped(i, n)); };
    for (const int side : {k - 1, k}) {
        const std::size_t s = index(side);
        if (p.R[s] == 0.0)
            continue;
        const SPAposition start = side == k ? q : p.P[s];
        const SPAposition end = side == k ? p.P[index(side + 1)] : q;
        const std::optional<RefittedArc> arc = follow_arc_ends(p.P[s], p.M[s], p.P[index(side + 1)], p.R[s], start, end);
        if (!arc)
            return false;
        p.C[s] = arc->centre;
        p.M[s] = arc->middle;
    }
    p.P[index(k)] = q;
    return true;
}

// Each corner the changes place stands further than the kernel's
// tolerance from every other vertex of the changed profile, its neighbours
// or not: a lip starting a micrometre from the corner it overhangs would
// leave two corners the kernel takes for one, and the vertex could not go
// in. Linear in the profile: only the placed corners are compared.
bool corners_stand_apart(const SketchProfile& after, const ProfileChanges& changes)
{
    for (const ProfileChange& step : changes.steps) {
        int near = 0;
        for (const SPAposition& p : after.P)
            if ((p - step.at).len() <= corner_tolerance)
                ++near;
        if (near > 1)
            return false;
    }
    return true;
}

}  // namespace

const SPAposition& Outline::start() const { return profile.P[static_cast<std::size_t>(side)]; }

const SPAposition& Outline::end() const { return profile.P[static_cast<std::size_t>(wrapped(side + 1, count()))]; }

Neighbours Outline::neighbours() const
{
    return {direction_at(profile, wrapped(side - 1, count()), true),
            direction_at(profile, wrapped(side + 1, count()), false)};
}

SketchProfile profile_of(const sketch_feature* sketch)
{
    return build_sketch_profile(sketch, ProfilePositions::stored);
}

Outline outline_of(sketch_feature* sketch, int start_vertex)
{
    Outline outline;
    SketchProfile profile = profile_of(sketch);
    const int n = profile.count();
    if (n < 3 || !profile.is_complete())
        return outline;
    outline.profile = std::move(profile);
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
    const int n = outline.count();
    if (n < 3)
        return made;
    int i = outline.side;
    const SPAposition start = outline.start(), end = outline.end();
    const Neighbours around = outline.neighbours();
    const auto insert = [&](int vertex, const SPAposition& at) {
        made.steps.push_back({ProfileChange::Kind::insert_after, vertex, at});
    };
    const auto move = [&](int vertex, const SPAposition& at) {
        made.steps.push_back({ProfileChange::Kind::move, vertex, at});
    };
    // The corner at the side's start (or end) moves out where the side
    // arriving (or leaving) runs on along the lip's flank, and, an arc, can
    // follow its corner there.
    const auto runs_on = [&](int corner, const SPAvector& direction, const SPAvector& flank, const SPAposition& to) {
        if (!collinear(direction, flank))
            return false;
        SketchProfile moved = outline.profile;
        return move_vertex(moved, corner, to);
    };
    const int j = wrapped(i + 1, n);
    const bool start_runs_on = runs_on(i, around.arriving, c.outer_start - start, c.outer_start);
    const bool end_runs_on = runs_on(j, around.leaving, end - c.outer_end, c.outer_end);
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
        if (start_runs_on) {
            move(i, c.outer_start);
        } else {
            insert(i, c.outer_start);
            made.measured.emplace_back(c.outer_start, start);
        }
    } else if (!at_start && at_end) {
        insert(i, c.lip_start);
        insert(i + 1, c.outer_start);
        made.measured = {{c.lip_start, start}, {c.outer_start, c.lip_start}};
        if (end_runs_on) {
            move(wrapped(i + 3, n + 2), c.outer_end);
        } else {
            insert(i + 2, c.outer_end);
            made.measured.emplace_back(c.outer_end, end);
        }
    } else {
        int end_index = j;
        if (start_runs_on) {
            move(i, c.outer_start);
        } else {
            insert(i, c.outer_start);
            made.measured.emplace_back(c.outer_start, start);
            end_index = wrapped(i + 2, n + 1);
            ++i;
        }
        if (end_runs_on) {
            move(end_index, c.outer_end);
        } else {
            insert(i, c.outer_end);
            made.measured.emplace_back(c.outer_end, end);
        }
    }
    return made;
}

SketchProfile changed_profile(const Outline& outline, const ProfileChanges& changes)
{
    SketchProfile p = outline.profile;
    for (const ProfileChange& step : changes.steps) {
        const auto at = static_cast<std::size_t>(step.vertex);
        if (step.kind == ProfileChange::Kind::move) {
            if (!move_vertex(p, step.vertex, step.at))
                return {};
            continue;
        }
        // The side split is straight: its two pieces are too.
        const auto after = static_cast<std::ptrdiff_t>(at + 1);
        p.P.insert(p.P.begin() + after, step.at);
        p.R.insert(p.R.begin() + after, 0.0);
        p.C.insert(p.C.begin() + after, SPAposition());
        p.M.insert(p.M.begin() + after, SPAposition());
    }
    const int n = p.count();
    for (int k = 0; k < n; ++k)
        if (!is_arc(p, k))
            p.C[static_cast<std::size_t>(k)] = p.M[static_cast<std::size_t>(k)] =
                chord_middle(p.P[static_cast<std::size_t>(k)], p.P[static_cast<std::size_t>(wrapped(k + 1, n))]);
    return p;
}

bool stays_one_plate(const SketchProfile& before, const SketchProfile& after)
{
    const int n = after.count();
    if (n < 3 || !after.is_complete())
        return false;
    // A side no longer than the kernel's tolerance would be no side in the
    // solid: its two corners are one there.
    for (int i = 0; i < n; ++i)
        if ((after.P[static_cast<std::size_t>(wrapped(i + 1, n))] - after.P[static_cast<std::size_t>(i)]).len() <=
            corner_tolerance)
            return false;
    if (profile_self_intersects(after))
        return false;
    const double was = signed_double_area(before), is = signed_double_area(after);
    return std::fabs(was) < zero_length || was * is > 0.0;
}

Corners corners_for(const Outline& outline, const Values& values)
{
    if (outline.count() < 3)
        return {};
    Corners c = corners_for(outline.start(), outline.end(), values, outline.neighbours());
    if (!c.valid)
        return c;
    const ProfileChanges changes = changes_for(outline, c);
    if (changes.inserts() && !outline.side_takes_vertices) {
        c.valid = false;
        return c;
    }
    const SketchProfile after = changed_profile(outline, changes);
    if (!stays_one_plate(outline.profile, after) || !corners_stand_apart(after, changes))
        c.valid = false;
    return c;
}

}  // namespace lip_cutout
