#include "unfold/faces/collinear_edges.h"

#include <algorithm>
#include <cmath>

#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/edge_predicates.h"

namespace {

EDGE* as_edge(ENTITY* e) { return e != nullptr && is_EDGE(e) ? static_cast<EDGE*>(e) : nullptr; }

double snapped(double distance, double snap) { return distance < snap ? 0.0 : distance; }

// The run being built: its ends and the direction of its first edge.
struct Run {
    SPAposition a, b;
    SPAunit_vector t;
};

// Tries to grow the run by the candidate edge; true when it was absorbed.
bool absorb(Run& run, EDGE* candidate, const CollinearTolerances& tol)
{
    SPAposition f, h;
    get_edge_curve_ends(candidate, f, h);
    const double fa = snapped((f - run.a).len(), tol.snap);
    const double ha = snapped((h - run.a).len(), tol.snap);
    const double fb = snapped((f - run.b).len(), tol.snap);
    const double hb = snapped((h - run.b).len(), tol.snap);
    if (fa != 0.0 && ha != 0.0 && fb != 0.0 && hb != 0.0)
        return false;
    if (!is_edge_straight(candidate, tol.straight) || are_segments_overlapping(run.a, run.b, f, h, 1e-6))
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

}  // namespace

void merge_collinear_edges(const std::vector<ENTITY*>& input, const CollinearTolerances& tol,
                           std::vector<ENTITY*>& output, ENTITY_LIST& new_edges)
{
    if (input.empty())
        return;
    const std::size_t n = input.size();
    std::vector<unsigned char> used(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        EDGE* edge = as_edge(input[i]);
        if (edge == nullptr || used[i])
            continue;
        used[i] = 1;
        if (!is_edge_straight(edge, tol.straight)) {
            output.push_back(edge);
            continue;
        }
        Run run;
        get_edge_curve_ends(edge, run.a, run.b);
        run.t = normalise(run.b - run.a);
        std::vector<EDGE*> absorbed;
        for (std::size_t k = 0; k < n;) {
            EDGE* candidate = as_edge(input[k]);
            if (candidate == nullptr || used[k] || k == i || !absorb(run, candidate, tol)) {
                ++k;
                continue;
            }
            used[k] = 1;
            absorbed.push_back(candidate);
            // Candidates passed over before the run grew may touch it now.
            k = i + 1;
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
