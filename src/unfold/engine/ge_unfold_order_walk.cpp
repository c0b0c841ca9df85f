// The automatic order walk: from the start face and its opposite face to
// the neighbouring pair of opposite faces, branch by branch, coming back
// to a face when its branch is finished.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "options/options_unfolder.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/engine/ge_unfold.h"
#include "unfold/engine/surface_lookup.h"
#include "unfold/geometry/ge_color.h"
#include "unfold/geometry/ge_line.h"

namespace {

constexpr double touching_end_tol = 0.006;

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

bool contains(const std::vector<GeSurface*>& surfaces, const GeSurface* s)
{
    return std::find(surfaces.begin(), surfaces.end(), s) != surfaces.end();
}

bool is_plane(const GeSurface* s) { return dynamic_cast<const GePlaneSurface*>(s) != nullptr; }

// A plane that runs on in the same plane beyond a split line: the walk
// crosses it as it crosses a bend, or the sheet would end at the split.
bool continues_plane(const GeSurface* from, const GeSurface* s)
{
    const auto* plane = dynamic_cast<const GePlaneSurface*>(from);
    return plane != nullptr && plane->ContinuesPlane(*s);
}

// Two collinear edges covering part of each other, not merely meeting end
// to end.
bool edges_overlap(const GePoint4& d, const GePoint4& e, const GePoint4& f, const GePoint4& g, double tol)
{
    const GeLine de(d, e);
    const GeLine fg(f, g);
    GePoint4 foot;
    const double emax = std::max(
        {de.ProjectPoint(f, foot), de.ProjectPoint(g, foot), fg.ProjectPoint(d, foot), fg.ProjectPoint(e, foot)});
    if (emax > tol || emax < 0.0)
        return false;
    const bool f_on = de.IsPointOnSegment(f, tol);
    const bool g_on = de.IsPointOnSegment(g, tol);
    const bool d_on = fg.IsPointOnSegment(d, tol);
    const bool e_on = fg.IsPointOnSegment(e, tol);
    if (!f_on && !g_on && !d_on && !e_on)
        return false;
    const auto near = [tol](const GePoint4& a, const GePoint4& b) { return a.DistanceTo(b) < tol; };
    const bool g_on_line = de.IsPointOnSegment(g, touching_end_tol);
    const bool f_on_line = de.IsPointOnSegment(f, touching_end_tol);
    const bool e_on_line = fg.IsPointOnSegment(e, touching_end_tol);
    const bool d_on_line = fg.IsPointOnSegment(d, touching_end_tol);
    if (near(d, f) && !g_on_line && !e_on_line)
        return false;
    if (near(d, g) && !f_on_line && !e_on_line)
        return false;
    if (near(e, f) && !g_on_line && !d_on_line)
        return false;
    if (near(e, g) && !f_on_line && !d_on_line)
        return false;
    return true;
}

}  // namespace

std::vector<int> GeUnfold::NeighbourCandidates(const GeSurface& surface) const
{
    std::vector<int> candidates;
    const int n = inputDatabase->GetCount();
    const auto own = static_cast<std::size_t>(surface.m_id);
    if (surface.IsLooseMatch() || edgeEndGrid.IsEmpty()) {
        // An overlapping match needs no shared end: every surface may be one.
        candidates.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            candidates[static_cast<std::size_t>(i)] = i;
        return candidates;
    }
    // A match by ends puts an end of the other surface's edge near the start
    // of one of this surface's edges; loose surfaces may match by overlap.
    const GePointArray& starts = edgeStartPoints[own];
    for (int a = 0; a < starts.GetSize(); ++a)
        edgeEndGrid.CollectNear(starts[a], candidates);
    candidates.insert(candidates.end(), looseSurfaces.begin(), looseSurfaces.end());
    // In database order, each once, as a scan of every surface finds them.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return candidates;
}

int GeUnfold::FindNeighbours(const GeSurface& surface, std::vector<GeSurface*>& neighbours)
{
    neighbours.clear();
    if (inputDatabase == nullptr)
        return 1;
    const COptionsUnfolder& options = unfolder_settings();
    const double angle_tol = options.GetToleranceToConectionNormaler();
    const auto own = static_cast<std::size_t>(surface.m_id);
    if (surface.m_id < 0 || own >= edgeStartPoints.size())
        return 1;
    const GePointArray& starts = edgeStartPoints[own];
    const GePointArray& ends = edgeEndPoints[own];
    for (int i : NeighbourCandidates(surface)) {
        GeSurface* other = inputDatabase->GetAt(i);
        if (other == nullptr || other == &surface || IsVisited(other->m_id))
            continue;
        const auto k = static_cast<std::size_t>(i);
        const bool overlapping = surface.IsLooseMatch() || other->IsLooseMatch();
        const double tol =
            std::max({options.GetToleranceToConection(), surface.GetLargestEndGap(), other->GetLargestEndGap()});
        bool found = false;
        for (int a = 0; a < starts.GetSize() && !found; ++a) {
            const GePoint4& d = starts[a];
            const GePoint4& e = ends[a];
            const GeVector3 da = e.Subtract(d).Normalized();
            for (int b = 0; b < edgeStartPoints[k].GetSize() && !found; ++b) {
                const GePoint4& f = edgeStartPoints[k][b];
                const GePoint4& g = edgeEndPoints[k][b];
                const double alpha = da.GetAngle(g.Subtract(f).Normalized(), 1e-8);
                if (!(alpha < angle_tol || std::fabs(alpha - std::numbers::pi) < angle_tol))
                    continue;
                found = (d.DistanceTo(f) < tol && e.DistanceTo(g) < tol) ||
                        (d.DistanceTo(g) < tol && e.DistanceTo(f) < tol) ||
                        (overlapping && edges_overlap(d, e, f, g, tol));
            }
        }
        if (found)
            neighbours.push_back(other);
    }
    return 1;
}

int GeUnfold::SplitCommonNeighbours(const std::vector<GeSurface*>& first, const std::vector<GeSurface*>& second,
                                    std::vector<GeSurface*>& onlyFirst, std::vector<GeSurface*>& onlySecond)
{
    onlyFirst.clear();
    onlySecond.clear();
    for (GeSurface* s : first) {
        if (contains(second, s))
            MarkVisited(s->m_id);
        else
            onlyFirst.push_back(s);
    }
    for (GeSurface* s : second) {
        if (contains(first, s))
            MarkVisited(s->m_id);
        else
            onlySecond.push_back(s);
    }
    return 1;
}

int GeUnfold::PairOppositeFaces(const std::vector<GeSurface*>& first, const std::vector<GeSurface*>& second,
                                std::vector<GeSurface*>& pairedFirst, std::vector<GeSurface*>& pairedSecond)
{
    pairedFirst.clear();
    pairedSecond.clear();
    for (GeSurface* p : first) {
        std::vector<GeSurface*> matches;
        for (GeSurface* q : second)
            if (p->IsOppositeFace(*q, thickness))
                matches.push_back(q);
        GeSurface* chosen = nullptr;
        GePoint4 boundary;
        if (matches.size() == 1) {
            chosen = matches.front();
        } else if (matches.size() > 1 && p->GetFirstPoint(boundary)) {
            double best = 1e300;
            for (GeSurface* q : matches)
                if (const double d = q->GetNearestEndPoint(boundary).DistanceTo(boundary); d < best) {
                    best = d;
                    chosen = q;
                }
        }
        if (chosen != nullptr) {
            pairedFirst.push_back(p);
            pairedSecond.push_back(chosen);
        }
    }
    return 1;
}

int GeUnfold::BuildUnfoldOrder(bool keepPlaneNeighbours)
{
    ClearVisited();
    unfoldOrder.clear();
    partners.clear();
    unpairedIds.clear();
    if (inputDatabase == nullptr)
        return 1;
    GeSurface* a = surface_by_id(*inputDatabase, startFaceId);
    GeSurface* b = surface_by_id(*inputDatabase, oppositeFaceId);
    if (a == nullptr || b == nullptr)
        return 1;
    unfoldOrder.push_back(startFaceId);
    partners.push_back(oppositeFaceId);
    std::vector<std::pair<GeSurface*, GeSurface*>> stack;
    std::vector<GeSurface*> na, nb, only_a, only_b, p, q;
    // Every step visits a new pair or returns to one pushed before, so the
    // walk ends within two steps per surface; the bound keeps it so even
    // for surfaces whose neighbourhood answers change under it.
    const int max_steps = 2 * inputDatabase->GetCount() + 2;
    for (int step = 0; step < max_steps; ++step) {
        FindNeighbours(*a, na);
        FindNeighbours(*b, nb);
        SplitCommonNeighbours(na, nb, only_a, only_b);
        PairOppositeFaces(only_a, only_b, p, q);
        const bool planes_only_to_bends = !keepPlaneNeighbours && is_plane(a);
        if (planes_only_to_bends) {
            std::vector<GeSurface*> kept_p, kept_q;
            for (std::size_t k = 0; k < p.size(); ++k)
                if (!is_plane(p[k]) || continues_plane(a, p[k])) {
                    kept_p.push_back(p[k]);
                    kept_q.push_back(q[k]);
                }
            p.swap(kept_p);
            q.swap(kept_q);
        }
        // A neighbour the walk would take but that has no opposite face at
        // the thickness: the sheet is not of one thickness there.
        for (GeSurface* s : only_a)
            if (!(planes_only_to_bends && is_plane(s)) && !contains(p, s) && !contains(unpairedIds, s->m_id))
                unpairedIds.push_back(s->m_id);

        const bool done = p.empty() && stack.empty();
        if (!p.empty()) {
            unfoldOrder.push_back(p.front()->m_id);
            partners.push_back(q.front()->m_id);
            if (p.size() >= 2)
                stack.emplace_back(a, b);
            MarkVisited(a->m_id);
            MarkVisited(b->m_id);
            a = p.front();
            b = q.front();
        } else if (!stack.empty()) {
            MarkVisited(a->m_id);
            MarkVisited(b->m_id);
            std::tie(a, b) = stack.back();
            stack.pop_back();
            unfoldOrder.push_back(a->m_id);
            partners.push_back(b->m_id);
        }
        a->SetColor(GeColor(100, 0, 0));
        b->SetColor(GeColor(0, 100, 0));
        a->SetActive(true);
        b->SetActive(true);
        if (done)
            break;
    }
    return 1;
}
