#include "unfold/spline/ruling_sweep.h"

#include <cmath>

#include "unfold/spline/spline_point_lists.h"
#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

using Walk = GeSplineSurface::Walk;

constexpr double parameter_snap = 1e-8;
// A sweep that needs more chunks than this is not making progress.
constexpr int max_chunks = 20000;

// Which family is swept and how the sampled points are treated.
struct SweepKind {
    bool along_u = true;          // rulings along u: the walk runs across in v
    bool confirm_points = false;  // each sampled point looked up on the face first
    bool late_end_test = false;   // the end test skips the first chunk and chunk heads
};

struct RulingLists {
    GePointArray first_ends;
    GePointArray second_ends;
};

// Straight within the first tolerance, or within one grown by 0.05 steps up
// to the largest.
bool is_straight(const GePointArray& line, const RulingSweepSettings& settings)
{
    for (double tol = settings.first_straightness; tol <= settings.largest_straightness; tol += 0.05)
        if (are_points_on_line(line, tol))
            return true;
    return false;
}

// The ruling through a sampled point: the iso-line from the along start to
// the along end, which must be straight and reach the end. across_value is
// the across parameter of its far end.
bool take_ruling(GeSplineSurface& surface, const GePoint4& p, const SweepKind& kind,
                 const GeSplineSurface::ParameterBox& box, const RulingSweepSettings& settings, RulingLists& rulings,
                 double& across_value)
{
    GeVector3 normal;
    if (kind.confirm_points && !surface.GetNormalAtPoint(p, normal, settings.search_limit))
        return false;
    GePointArray line;
    if (!surface.GetIsoLineThroughPoint(p, kind.along_u, !kind.along_u, settings.angle_tolerance, line,
                                        settings.search_limit) ||
        line.GetSize() < 2 || !is_straight(line, settings))
        return false;
    const GePoint4 first = line[0], last = line[line.GetSize() - 1];
    double u = 0.0, v = 0.0;
    if (!surface.GetParameterAt(last, u, v))
        return false;
    const double along_end = kind.along_u ? box.u_end : box.v_end;
    // A closed iso-line returns to its start: it spans the whole range.
    const double along = same_spline_point(first, last) ? along_end : (kind.along_u ? u : v);
    if (std::fabs(along - along_end) >= parameter_snap)
        return false;
    across_value = kind.along_u ? v : u;
    rulings.first_ends.Add(first);
    rulings.second_ends.Add(last);
    return true;
}

// One sweep across the face from the walks' current values towards the
// across range end (dir 1) or start (dir -1), chunk by chunk as the tracer
// finds the points at which rulings are to be taken.
bool sweep(GeSplineSurface& surface, const SweepKind& kind, int dir, Walk u_walk, Walk v_walk,
           const GeSplineSurface::ParameterBox& box, const RulingSweepSettings& settings, RulingLists& rulings)
{
    Walk& across = kind.along_u ? v_walk : u_walk;
    const double target = dir > 0 ? across.end : across.start;
    const auto beyond = [&](double x) { return dir > 0 ? x > target : x < target; };
    const auto at_target = [&](double x) { return std::fabs(x - target) < parameter_snap || beyond(x); };
    const GeSplineSurface::TraceTolerances tol{parameter_snap, settings.angle_tolerance, 5.0, 5.0};

    GePoint4 position;
    GeVector3 normal, du, dv;
    if (!surface.GetFrameAtParameter(u_walk.t, v_walk.t, position, normal, du, dv))
        return false;
    bool reached = false;
    for (int chunk_number = 0;; ++chunk_number) {
        if (chunk_number >= max_chunks)
            return false;
        GePointArray chunk;
        const GeVector3 cross = kind.along_u ? dv : du;
        const bool u_held = kind.along_u;  // the walk across holds the along parameter
        const bool tracer_reached =
            dir > 0 ? surface.TraceIsoLineForward(normal, cross, u_held, !u_held, u_walk, v_walk, tol, chunk)
                    : surface.TraceIsoLineBackward(normal, cross, u_held, !u_held, u_walk, v_walk, tol, chunk);
        if (chunk.IsEmpty())
            return false;
        if (dir < 0)
            chunk = reverse_point_array(chunk);  // walking order
        const GePoint4 head = chunk[0], tail = chunk[chunk.GetSize() - 1];
        if (head.DistanceTo(tail) < parameter_snap) {
            // Stalled: nudge the walk on by a fraction of a step.
            const bool was_short = !beyond(across.t) && std::fabs(across.t - target) >= parameter_snap;
            across.t += dir * across.step / (settings.nudge_divisor * 5.0);
            if (was_short && beyond(across.t)) {
                across.t = target;
                reached = false;
            }
        } else {
            double u = 0.0, v = 0.0;
            if (!surface.GetParameterAt(tail, u, v))
                return false;
            u_walk.t = u;
            v_walk.t = v;
        }
        if (!surface.GetFrameAtParameter(u_walk.t, v_walk.t, position, normal, du, dv))
            return false;
        for (int i = 0; i < chunk.GetSize(); ++i) {
            double across_value = 0.0;
            if (!take_ruling(surface, chunk[i], kind, box, settings, rulings, across_value))
                return false;
            const bool end_test = !kind.late_end_test || (chunk_number > 0 && i > 0);
            if (end_test && at_target(across_value)) {
                across.t = target;
                reached = true;
            }
        }
        if ((reached && std::fabs(across.t - target) < parameter_snap) || tracer_reached)
            return true;
    }
}

// The walk records at the corner (u start, v start); false without a usable
// parameter box.
bool corner_walks(const GeSplineSurface& surface, GeSplineSurface::ParameterBox& box, Walk& u_walk, Walk& v_walk)
{
    const int nu = surface.GetControlPointCountU(), nv = surface.GetControlPointCountV();
    if (!surface.GetParameterRange(box) || nu <= 0 || nv <= 0)
        return false;
    u_walk = {box.u_start, box.u_start, box.u_end, box.u_length / nu};
    v_walk = {box.v_start, box.v_start, box.v_end, box.v_length / nv};
    return u_walk.step > 0.0 && v_walk.step > 0.0;
}

// Consecutive copies of one ruling (a chunk's last point starts the next
// chunk) would give the grouping a degenerate plane: keep one.
RulingLists without_repeats(const RulingLists& rulings)
{
    RulingLists kept;
    for (int i = 0; i < rulings.first_ends.GetSize(); ++i) {
        const int last = kept.first_ends.GetSize() - 1;
        if (last >= 0 && same_spline_point(kept.first_ends[last], rulings.first_ends[i]) &&
            same_spline_point(kept.second_ends[last], rulings.second_ends[i]))
            continue;
        kept.first_ends.Add(rulings.first_ends[i]);
        kept.second_ends.Add(rulings.second_ends[i]);
    }
    return kept;
}

bool finish(GeSplineSurface& surface, const RulingLists& rulings, const RulingSweepSettings& settings,
            GePointArray& pairs, int& pair_count)
{
    if (rulings.first_ends.GetSize() != rulings.second_ends.GetSize() || rulings.first_ends.GetSize() < 2)
        return false;
    const RulingLists kept = without_repeats(rulings);
    return group_rulings_into_pairs(surface, kept.first_ends, kept.second_ends, settings, pairs, pair_count);
}

bool find_rulings(GeSplineSurface& surface, const SweepKind& kind, GePointArray& pairs, int& pair_count,
                  const RulingSweepSettings& settings)
{
    pairs.RemoveAll();
    GeSplineSurface::ParameterBox box;
    Walk u_walk, v_walk;
    RulingLists rulings;
    return corner_walks(surface, box, u_walk, v_walk) &&
           sweep(surface, kind, 1, u_walk, v_walk, box, settings, rulings) &&
           finish(surface, rulings, settings, pairs, pair_count);
}

bool find_rulings_from_point(GeSplineSurface& surface, const SweepKind& kind, const GePoint4& seed, GePointArray& pairs,
                             int& pair_count, const RulingSweepSettings& settings)
{
    pairs.RemoveAll();
    GeSplineSurface::ParameterBox box;
    Walk u_walk, v_walk;
    double u = 0.0, v = 0.0;
    GeVector3 normal, du, dv;
    if (!corner_walks(surface, box, u_walk, v_walk) ||
        !surface.GetFrameAtPoint(seed, u, v, normal, du, dv, settings.search_limit))
        return false;
    Walk& across = kind.along_u ? v_walk : u_walk;
    // The along parameter stays at its start; the across one is the seed's.
    across.t = kind.along_u ? v : u;
    if (std::fabs(across.t - across.start) < parameter_snap || std::fabs(across.t - across.end) < parameter_snap)
        across.t = across.start;
    RulingLists forward, backward;
    if (!sweep(surface, kind, 1, u_walk, v_walk, box, settings, forward))
        return false;
    if (across.t > across.start && !sweep(surface, kind, -1, u_walk, v_walk, box, settings, backward))
        return false;
    forward.first_ends.AppendReversed(backward.first_ends);
    forward.second_ends.AppendReversed(backward.second_ends);
    return finish(surface, forward, settings, pairs, pair_count);
}

// Piece list to pairs: each polygon (closed by the marker) of four or three
// points gives its first edge; the last polygon also gives its closing
// ruling.
void pairs_from_pieces(const GePointArray& pieces, GePointArray& pairs, int& pair_count)
{
    pairs.RemoveAll();
    GePointArray polygon, last;
    for (const GePoint4& p : pieces.Points()) {
        if (!is_unassigned_point_marker(p)) {
            polygon.Add(p);
            continue;
        }
        if (polygon.GetSize() == 3 || polygon.GetSize() == 4) {
            pairs.Add(polygon[0]);
            pairs.Add(polygon[1]);
        }
        last = polygon;
        polygon.RemoveAll();
    }
    if (last.GetSize() == 4) {
        pairs.Add(last[3]);
        pairs.Add(last[2]);
    } else if (last.GetSize() == 3) {
        pairs.Add(last[2]);
        pairs.Add(last[1]);
    }
    pair_count = pairs.GetSize() / 2;
}

}  // namespace

bool group_rulings_into_pairs(GeSplineSurface& surface, const GePointArray& first_ends, const GePointArray& second_ends,
                              const RulingSweepSettings& settings, GePointArray& pairs, int& pair_count)
{
    const int n = first_ends.GetSize();
    if (n < 2 || second_ends.GetSize() != n)
        return false;
    const GePoint4 marker = unassigned_point_marker();
    const auto& A = first_ends;
    const auto& B = second_ends;
    GePointArray pieces;
    int next = 1;
    while (next < n) {
        const int a = next - 1;
        GeVector3 na, nb;
        if (!surface.GetNormalAtPoint(A[a], na, settings.search_limit) ||
            !surface.GetNormalAtPoint(B[a], nb, settings.search_limit))
            return false;
        pieces.Add(A[a]);
        pieces.Add(B[a]);
        int k = 0, p = next - 1;
        while (next < n) {
            GeVector3 na_next, nb_next;
            if (!surface.GetNormalAtPoint(A[next], na_next, settings.search_limit) ||
                !surface.GetNormalAtPoint(B[next], nb_next, settings.search_limit))
                return false;
            const bool normals_agree = get_angle_between_vectors(na, na_next, 1e-8) < settings.angle_tolerance &&
                                       get_angle_between_vectors(nb, nb_next, 1e-8) < settings.angle_tolerance;
            const bool coplanar = std::fabs(get_signed_distance_to_plane(A[a], B[a], A[next], B[next],
                                                                         settings.coplanarity)) < settings.coplanarity;
            if (!coplanar) {
                // A twisted cell: close the piece and split the cell into two triangles.
                if (k == 0) {
                    for (const GePoint4& q : {B[next], marker, A[a], B[next], A[next], marker})
                        pieces.Add(q);
                } else {
                    for (const GePoint4& q :
                         {B[p], A[p], marker, A[p], B[p], B[next], marker, A[p], B[next], A[next], marker})
                        pieces.Add(q);
                }
                ++next;
                ++p;
                break;
            }
            if (normals_agree) {
                ++next;
                ++p;
                ++k;
                if (next == n) {
                    for (const GePoint4& q : {B[n - 1], A[n - 1], marker})
                        pieces.Add(q);
                }
                continue;
            }
            // Planar but turning: end the piece at the previous ruling.
            if (k == 0) {
                for (const GePoint4& q : {B[next], A[next], marker})
                    pieces.Add(q);
                ++next;
                ++p;
            } else {
                for (const GePoint4& q : {B[p], A[p], marker})
                    pieces.Add(q);
            }
            break;
        }
    }
    pairs_from_pieces(pieces, pairs, pair_count);
    return true;
}

bool find_rulings_along_u(GeSplineSurface& surface, GePointArray& pairs, int& pair_count,
                          const RulingSweepSettings& settings)
{
    return find_rulings(surface, {true, false, false}, pairs, pair_count, settings);
}

bool find_rulings_along_v(GeSplineSurface& surface, GePointArray& pairs, int& pair_count,
                          const RulingSweepSettings& settings)
{
    return find_rulings(surface, {false, true, false}, pairs, pair_count, settings);
}

bool find_rulings_along_u_from_point(GeSplineSurface& surface, GePointArray& pairs, int& pair_count,
                                     const GePoint4& seed, const RulingSweepSettings& settings)
{
    return find_rulings_from_point(surface, {true, true, true}, seed, pairs, pair_count, settings);
}

bool find_rulings_along_v_from_point(GeSplineSurface& surface, GePointArray& pairs, int& pair_count,
                                     const GePoint4& seed, const RulingSweepSettings& settings)
{
    return find_rulings_from_point(surface, {false, false, true}, seed, pairs, pair_count, settings);
}
