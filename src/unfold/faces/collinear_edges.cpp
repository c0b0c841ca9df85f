#include "unfold/faces/collinear_edges.h"

#include <algorithm>
#include <cmath>

#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/edge_predicates.h"
#include "unfold/geometry/near_point_grid.h"

namespace {

EDGE* as_edge(ENTITY* e) { return e != nullptr && is_EDGE(e) ? static_cast<EDGE*>(e) : nullptr; }

double snapped(double distance, double snap) { return distance < snap ? 0.0 : distance; }

// The run being built: its ends and the direction of its first edge.
struct Run {
    SPAposition a, b;
    SPAunit_vector t;
};

struct Ends {
    SPAposition f, h;
};

// Whether each edge of the loop is straight, found once per edge: a
// spline edge is sampled to tell, and an edge is asked about again as a
// candidate of every run that reaches one of its ends.
class straightness_memo {
public:
    straightness_memo(std::size_t edges, double tolerance) : known_(edges, unknown), tolerance_(tolerance) {}

    bool straight(std::size_t k, EDGE* edge)
    {
        if (known_[k] == unknown)
            known_[k] = is_edge_straight(edge, tolerance_) ? 1 : 0;
        return known_[k] == 1;
    }

private:
    static constexpr signed char unknown = -1;
    std::vector<signed char> known_;
    double tolerance_;
};

// Tries to grow the run by the candidate edge (its curve ends f and h);
// true when it was absorbed.
bool absorb(Run& run, std::size_t k, EDGE* candidate, straightness_memo& straightness, const Ends& ends,
            const CollinearTolerances& tol)
{
    const SPAposition& f = ends.f;
    const SPAposition& h = ends.h;
    const double fa = snapped((f - run.a).len(), tol.snap);
    const double ha = snapped((h - run.a).len(), tol.snap);
    const double fb = snapped((f - run.b).len(), tol.snap);
    const double hb = snapped((h - run.b).len(), tol.snap);
    if (fa != 0.0 && ha != 0.0 && fb != 0.0 && hb != 0.0)
        return false;
    if (!straightness.straight(k, candidate) || are_segments_overlapping(run.a, run.b, f, h, 1e-6))
        return false;
    const double angle = compute_unit_vector_angle(normalise(h - f), run.t);
    if (!(std::fabs(angle) < tol.angle || std::fabs(angle - M_PI) < tol.angle))
        return false;
    // The trial line: the run with the touching end replaced by the
    // candidate's far end.
    SPAposition w = run.a, x = run.b;
    if (fa == 0.0)
        w = h;
    else if (ha == 0.0)
        w = f;
    else if (fb == 0.0)
        x = h;
    else
        x = f;
    const SPAunit_vector along = normalise(x - w);
    double farthest = 0.0;
    for (const SPAposition& p : {run.a, run.b, f, h})
        farthest = std::max(farthest, (p - project_point_to_line(p, w, along)).len());
    if (!(farthest < tol.line))
        return false;
    if (fa == 0.0)
        run.a = h;
    else if (ha == 0.0)
        run.a = f;
    else if (fb == 0.0)
        run.b = h;
    else
        run.b = f;
    return true;
}

// Whether one of the candidate's ends lies within the snap distance of one
// of the run's: absorb turns every other candidate away at once.
bool touches_run(const Run& run, const Ends& ends, const CollinearTolerances& tol)
{
    for (const SPAposition& p : {ends.f, ends.h})
        for (const SPAposition& q : {run.a, run.b})
            if (snapped((p - q).len(), tol.snap) == 0.0)
                return true;
    return false;
}

// The candidates absorb may take, in input order: the loop's edges after
// the run's first (those before it are used already) that are not used and
// have an end near one of the run's. A long loop (a face of a staircase with
// thousands of edges) is so searched round the run's ends rather than whole.
class candidate_finder {
public:
    candidate_finder(const std::vector<ENTITY*>& input, const CollinearTolerances& tol)
        : tol_(tol), grid_(tol.snap), ends_(input.size())
    {
        for (std::size_t k = 0; k < input.size(); ++k)
            if (EDGE* e = as_edge(input[k])) {
                get_edge_curve_ends(e, ends_[k].f, ends_[k].h);
                grid_.add(static_cast<int>(k), ends_[k].f);
                grid_.add(static_cast<int>(k), ends_[k].h);
            }
    }

    const Ends& ends(std::size_t k) const { return ends_[k]; }

    std::vector<std::size_t> after(std::size_t first, const Run& run, const std::vector<unsigned char>& used) const
    {
        std::vector<int> near;
        grid_.candidates_near(run.a, near);
        grid_.candidates_near(run.b, near);
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        std::vector<std::size_t> found;
        for (int id : near) {
            const auto k = static_cast<std::size_t>(id);
            if (k > first && !used[k] && touches_run(run, ends_[k], tol_))
                found.push_back(k);
        }
        return found;
    }

private:
    const CollinearTolerances& tol_;
    near_point_grid grid_;
    std::vector<Ends> ends_;
};

}  // namespace

void merge_collinear_edges(const std::vector<ENTITY*>& input, const CollinearTolerances& tol,
                           std::vector<ENTITY*>& output, ENTITY_LIST& new_edges)
{
    if (input.empty())
        return;
    const std::size_t n = input.size();
    std::vector<unsigned char> used(n, 0);
    const candidate_finder finder(input, tol);
    straightness_memo straightness(n, tol.straight);
    for (std::size_t i = 0; i < n; ++i) {
        EDGE* edge = as_edge(input[i]);
        if (edge == nullptr || used[i])
            continue;
        used[i] = 1;
        if (!straightness.straight(i, edge)) {
            output.push_back(edge);
            continue;
        }
        Run run;
        run.a = finder.ends(i).f;
        run.b = finder.ends(i).h;
        run.t = normalise(run.b - run.a);
        std::vector<EDGE*> absorbed;
        // The first candidate in loop order that fits is taken; candidates
        // passed over before the run grew may touch it now, so the search
        // starts again after every edge taken.
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t k : finder.after(i, run, used)) {
                EDGE* candidate = as_edge(input[k]);
                if (absorb(run, k, candidate, straightness, finder.ends(k), tol)) {
                    used[k] = 1;
                    absorbed.push_back(candidate);
                    grew = true;
                    break;
                }
            }
        }
        output.push_back(edge);
        EDGE* line = nullptr;
        if (absorbed.empty())
            continue;
        if (api_mk_ed_line(run.a, run.b, line).ok() && line != nullptr) {
            output.back() = line;
            new_edges.add(line);
        } else {
            // No merged line: the loop keeps every edge rather than losing sides.
            output.insert(output.end(), absorbed.begin(), absorbed.end());
        }
    }
}
