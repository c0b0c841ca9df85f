// The automatic start of an unfold run: the sheet thickness from the
// distances between like surfaces, the start face and its opposite face,
// then the order walk.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <unordered_map>

#include "options/options_unfolder.h"
#include "platform/services/string_table.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/engine/ge_unfold.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "unfold/engine/plane_pair_survey.h"
#include "unfold/engine/surface_lookup.h"
#include "unfold/engine/unfold_string_ids.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

constexpr double same_value = thickness_survey::same_value;

// The surfaces of kind T, in database order.
template <class T>
std::vector<const T*> surfaces_of_kind(const GeDatabase& db)
{
    std::vector<const T*> kind;
    for (int i = 0; i < db.GetCount(); ++i)
        if (const auto* s = dynamic_cast<const T*>(db.GetAt(i)))
            kind.push_back(s);
    return kind;
}

// The distance of every ordered pair of distinct surfaces of kind T, in
// database order.
template <class T>
std::vector<double> pair_distances(const GeDatabase& db)
{
    const std::vector<const T*> kind = surfaces_of_kind<T>(db);
    std::vector<double> distances;
    for (const T* a : kind)
        for (const T* b : kind) {
            double d = 0.0;
            if (a != b && a->DistanceTo(*b, d) && d > coincident_face_distance)
                distances.push_back(d);
        }
    return distances;
}

bool finite(const GePoint4& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// For each cone, the indices (ascending, its own left out) of the centres
// its axis line runs through (HasCentreOnAxis). Most pairs of a part do not
// share an axis, and a long staircase has thousands of cones, its bends and
// its holes: rather than test every pair, the centres are laid on a grid
// across each axis direction the part has (few), with cells wider than the
// centre tolerance by far more than rounding, so that a cone tests only the
// centres in the cells round its own; the test itself then decides, as it
// did for every pair.
std::vector<std::vector<std::size_t>> centres_on_axes(const std::vector<const GeConicalSurface*>& cones,
                                                      const std::vector<GePoint4>& centres)
{
    std::vector<std::vector<std::size_t>> on_axis(cones.size());
    const double tol = GeConicalSurface::CentreTolerance();
    if (!(tol > 0.0))
        return on_axis;  // no distance is below it
    double reach = 1.0;
    for (const GePoint4& c : centres)
        if (finite(c))
            reach = std::max({reach, std::fabs(c.x), std::fabs(c.y), std::fabs(c.z)});
    const double cell = tol + 1e-9 * reach;
    const auto test = [&](std::size_t i, std::size_t j) {
        if (i != j && cones[i]->HasCentreOnAxis(centres[j]))
            on_axis[i].push_back(j);
    };
    if (!(reach / cell < 1e15)) {  // cells past what an integer holds: every pair, as ever
        for (std::size_t i = 0; i < cones.size(); ++i)
            for (std::size_t j = 0; j < cones.size(); ++j)
                test(i, j);
        return on_axis;
    }

    // The cones by axis direction, the direction a unit vector of one sense.
    std::map<std::array<double, 3>, std::vector<std::size_t>> by_direction;
    for (std::size_t i = 0; i < cones.size(); ++i) {
        const GeVector3 axis = cones[i]->GetAxis();
        if (!(axis.Length() >= ge::zero_length) || !finite(centres[i]))
            continue;  // no axis line, or none through a point: no centre lies on it
        GeVector3 u = axis.Normalized();
        if (u.x < 0.0 || (u.x == 0.0 && (u.y < 0.0 || (u.y == 0.0 && u.z < 0.0))))
            u = u.Negated();
        by_direction[{u.x, u.y, u.z}].push_back(i);
    }
    using Cell = std::array<long long, 3>;
    struct CellHash {
        std::size_t operator()(const Cell& c) const
        {
            return std::hash<long long>()(c[0] * 73856093LL ^ c[1] * 19349663LL ^ c[2] * 83492791LL);
        }
    };
    for (const auto& [direction, members] : by_direction) {
        const GeVector3 u(direction[0], direction[1], direction[2]);
        // Where each centre lies across the direction: its distance from a
        // line of the direction is the distance of these points.
        const auto cell_of = [&](const GePoint4& p) {
            const GeVector3 v = p.AsVector();
            const GeVector3 across = v.Subtract(u.Scaled(v.Dot(u)));
            return Cell{static_cast<long long>(std::floor(across.x / cell)),
                        static_cast<long long>(std::floor(across.y / cell)),
                        static_cast<long long>(std::floor(across.z / cell))};
        };
        std::unordered_map<Cell, std::vector<std::size_t>, CellHash> grid;
        for (std::size_t j = 0; j < centres.size(); ++j)
            if (finite(centres[j]))  // no distance from a point at no place is below the tolerance
                grid[cell_of(centres[j])].push_back(j);
        std::vector<std::size_t> near;
        for (const std::size_t i : members) {
            near.clear();
            const Cell home = cell_of(centres[i]);
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy)
                    for (long long dz = -1; dz <= 1; ++dz)
                        if (const auto found = grid.find({home[0] + dx, home[1] + dy, home[2] + dz});
                            found != grid.end())
                            near.insert(near.end(), found->second.begin(), found->second.end());
            std::sort(near.begin(), near.end());
            for (const std::size_t j : near)
                test(i, j);
        }
    }
    return on_axis;
}

// The same for cones: the pairs whose axes run through each other's centres
// (the test of IsParallel that tells most pairs apart) are measured as
// before, in the same order.
std::vector<double> cone_pair_distances(const GeDatabase& db)
{
    const std::vector<const GeConicalSurface*> cones = surfaces_of_kind<GeConicalSurface>(db);
    std::vector<GePoint4> centres;
    centres.reserve(cones.size());
    for (const GeConicalSurface* c : cones)
        centres.push_back(c->GetCentre());
    const std::vector<std::vector<std::size_t>> on_axis = centres_on_axes(cones, centres);
    std::vector<double> distances;
    for (std::size_t i = 0; i < cones.size(); ++i)
        for (const std::size_t j : on_axis[i]) {
            double d = 0.0;
            if (cones[i]->DistanceTo(*cones[j], d) && d > coincident_face_distance)
                distances.push_back(d);
        }
    return distances;
}

bool holds_value(const std::vector<double>& values, double x)
{
    for (double v : values)
        if (std::fabs(v - x) < same_value)
            return true;
    return false;
}

// The opposite face of start at the thickness whose nearest vertex point
// lies nearest start's boundary point; null when none.
GeSurface* nearest_opposite(const GeDatabase& db, const GeSurface& start, double thickness)
{
    GePoint4 boundary;
    start.GetFirstPoint(boundary);
    GeSurface* chosen = nullptr;
    double best = 1e300;
    for (int i = 0; i < db.GetCount(); ++i) {
        GeSurface* t = db.GetAt(i);
        if (t == nullptr || t == &start || !start.IsOppositeFace(*t, thickness))
            continue;
        if (const double d = t->GetNearestEndPoint(boundary).DistanceTo(boundary); d < best) {
            best = d;
            chosen = t;
        }
    }
    return chosen;
}

std::string format_thickness(double t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", t);
    return text;
}

}  // namespace

int GeUnfold::CollectThicknessCandidates()
{
    thicknessCandidates.clear();
    if (inputDatabase == nullptr)
        return 1;
    if (const ThicknessSurveyMemo::Answer* known = thicknessSurvey.Find(*inputDatabase)) {
        thickness = known->thickness;
        thicknessCandidates = known->candidates;
        return 1;
    }
    const std::vector<double> cones = cone_pair_distances(*inputDatabase);
    const std::vector<thickness_survey::PlaneFacts> plane_facts = thickness_survey::plane_facts_of(*inputDatabase);
    // The plane distances themselves are wanted only as the statistic, when
    // there are no cones; otherwise their distinct values are enough, which
    // come without measuring each of a long staircase's pairs exactly.
    const std::vector<double> planes =
        cones.empty() ? thickness_survey::facing_plane_distances(plane_facts) : std::vector<double>{};
    const std::vector<double> plane_values = cones.empty()
                                                 ? thickness_survey::distinct_values(planes)
                                                 : thickness_survey::distinct_facing_plane_distances(plane_facts);
    const std::vector<double> splines = pair_distances<GeSplineSurface>(*inputDatabase);
    const std::vector<double>& statistic = !cones.empty() ? cones : !planes.empty() ? planes : splines;
    if (statistic.empty()) {
        thicknessCandidates.push_back(unfolder_settings().m_dblUnfoldDefaultThickness);
        return 1;
    }
    thickness = thickness_survey::most_frequent(statistic);

    const std::vector<double> cone_values = thickness_survey::distinct_values(cones);
    // Values both bends and flat skins agree on come first.
    for (double c : cone_values)
        for (double p : plane_values)
            if (std::fabs(c - p) < same_value)
                thicknessCandidates.push_back(c);
    for (const std::vector<double>* values : {&cone_values, &plane_values})
        for (double v : *values)
            if (!holds_value(thicknessCandidates, v))
                thicknessCandidates.push_back(v);
    for (double v : thickness_survey::distinct_values(splines))
        if (!holds_value(thicknessCandidates, v))
            thicknessCandidates.push_back(v);
    // Spline distances may read more of the options than the memo knows
    // of, so a body with splines is surveyed afresh each time.
    if (surfaces_of_kind<GeSplineSurface>(*inputDatabase).empty())
        thicknessSurvey.Remember(*inputDatabase, {thickness, thicknessCandidates});
    return 1;
}

int GeUnfold::UnfoldAutomatic(const GePoint4& referenceStart, const GePoint4& referenceEnd, GeSurface* start)
{
    errorText.clear();
    CollectThicknessCandidates();
    if (inputDatabase == nullptr) {
        SetErrorText(services::load_string(unfold_string_ids::cannot_start_here));
        return 0;
    }
    std::vector<GeSurface*> starts;
    if (start != nullptr) {
        starts.push_back(start);
    } else {
        for (int i = 0; i < inputDatabase->GetCount(); ++i) {
            const GePointArray& vertices = GetVertexPoints(i);
            if (inputDatabase->GetAt(i) != nullptr && vertices.Find(referenceStart, 1e-7) >= 0 &&
                vertices.Find(referenceEnd, 1e-7) >= 0)
                starts.push_back(inputDatabase->GetAt(i));
        }
    }

    std::vector<GeSurface*> firsts, seconds;
    for (double candidate : thicknessCandidates) {
        thickness = candidate;
        for (GeSurface* s : starts)
            if (GeSurface* t = nearest_opposite(*inputDatabase, *s, thickness)) {
                firsts.push_back(s);
                seconds.push_back(t);
            }
        if (!firsts.empty())
            break;
    }
    AssignSurfacePoints();

    if (firsts.empty()) {
        SetErrorText(services::load_string(unfold_string_ids::cannot_start_here));
        return 0;
    }
    if (firsts.size() > 1) {
        std::vector<GeSurface*> paired_first, paired_second;
        PairOppositeFaces(firsts, seconds, paired_first, paired_second);
        if (paired_first.empty()) {
            SetErrorText(services::load_string(unfold_string_ids::several_starts));
            return 0;
        }
        double best = 1e300;
        GeSurface* chosen_first = nullptr;
        GeSurface* chosen_second = nullptr;
        for (std::size_t k = 0; k < paired_first.size(); ++k) {
            GePoint4 boundary;
            paired_first[k]->GetFirstPoint(boundary);
            if (const double d = paired_second[k]->GetNearestEndPoint(boundary).DistanceTo(boundary); d < best) {
                best = d;
                chosen_first = paired_first[k];
                chosen_second = paired_second[k];
            }
        }
        if (chosen_first == nullptr) {
            SetErrorText(services::load_string(unfold_string_ids::no_start));
            return 0;
        }
        firsts = {chosen_first};
        seconds = {chosen_second};
    }
    startFaceId = firsts.front()->m_id;
    oppositeFaceId = seconds.front()->m_id;
    BuildUnfoldOrder(false);
    ShowFaceMarks(true);
    return CheckWalkedSheet();
}

int GeUnfold::StartFromFace(GeSurface* picked, const GePoint4& picked_point)
{
    errorText.clear();
    if (picked == nullptr ||
        (dynamic_cast<GeSplineSurface*>(picked) == nullptr && dynamic_cast<GeConicalSurface*>(picked) == nullptr)) {
        SetErrorText(services::load_string(unfold_string_ids::unsupported_surface));
        return 0;
    }
    const auto single_face = [&] {
        startFaceId = picked->m_id;
        unfoldOrder.push_back(picked->m_id);
        hasStartPoint = true;
        startPoint = picked_point;
        explicitSides = true;
        ShowFaceMarks(true);
    };
    int defined = 0, matched = 0;
    GeSurface* last_defined = nullptr;
    GeSurface* last_match = nullptr;
    double defined_distance = 0.0, match_distance = 0.0;
    if (inputDatabase != nullptr && inputDatabase->GetCount() >= 2) {
        CollectThicknessCandidates();
        for (int i = 0; i < inputDatabase->GetCount(); ++i) {
            GeSurface* t = inputDatabase->GetAt(i);
            double d = 0.0;
            if (t == nullptr || t == picked || !picked->DistanceTo(*t, d))
                continue;
            ++defined;
            last_defined = t;
            defined_distance = d;
            if (std::fabs(d - thickness) < 1e-8) {
                ++matched;
                last_match = t;
                match_distance = d;
            }
        }
    }
    if (defined == 0) {
        single_face();
        SetErrorText(services::load_string(unfold_string_ids::opposite_side_missing));
        return 1;
    }
    GeSurface* opposite = nullptr;
    if (defined == 1) {
        opposite = last_defined;
        thickness = defined_distance;
    } else if (matched == 1) {
        opposite = last_match;
        thickness = match_distance;
    } else if (matched == defined) {
        single_face();
        return 1;
    } else {
        SetErrorText(services::load_string(unfold_string_ids::opposite_side_missing));
        return 0;
    }
    startFaceId = picked->m_id;
    oppositeFaceId = opposite->m_id;
    hasStartPoint = true;
    startPoint = picked_point;
    explicitSides = false;
    BuildUnfoldOrder(false);
    ShowFaceMarks(true);
    return 1;
}

int GeUnfold::CheckWalkedSheet()
{
    if (!unpairedIds.empty()) {
        SetErrorText("Error: Face " + std::to_string(unpairedIds.front()) + " has no opposite face at thickness " +
                     format_thickness(thickness) + ".");
        unfoldOrder.clear();
        partners.clear();
        return 0;
    }
    // A sheet is thin against its faces: a start face whose edges are no
    // longer than the thickness belongs to a solid, not to a sheet.
    const GeSurface* start = surface_by_id(*inputDatabase, startFaceId);
    const GePointArray& starts = edgeStartPoints[static_cast<std::size_t>(startFaceId)];
    const GePointArray& ends = edgeEndPoints[static_cast<std::size_t>(startFaceId)];
    double shortest = 1e300;
    for (int k = 0; k < starts.GetSize(); ++k)
        shortest = std::min(shortest, starts[k].DistanceTo(ends[k]));
    if (start != nullptr && starts.GetSize() > 0 && shortest <= thickness) {
        SetErrorText("Error: Face " + std::to_string(startFaceId) + " is no sheet: the thickness " +
                     format_thickness(thickness) + " is not smaller than its edges.");
        unfoldOrder.clear();
        partners.clear();
        return 0;
    }
    return 1;
}

int GeUnfold::AssignSurfacePoints()
{
    if (surfacePointList == nullptr || inputDatabase == nullptr)
        return 1;
    for (int k = 0; k < inputDatabase->GetCount(); ++k) {
        auto* plane = dynamic_cast<GePlaneSurface*>(inputDatabase->GetAt(k));
        if (plane == nullptr)
            continue;
        const GePointArray& vertices = GetVertexPoints(k);
        for (const GeSurfacePoint& record : *surfacePointList) {
            if (vertices.Find(record.point, 1e-7) >= 0) {
                plane->AddSurfacePoint(record.Clone());
                continue;
            }
            const GePoint4 moved = record.point.AddVector(plane->GetNormal().Scaled(thickness));
            if (vertices.Find(moved, 1e-7) >= 0) {
                std::unique_ptr<GeSurfacePoint> clone = record.Clone();
                clone->point = moved;
                plane->AddSurfacePoint(std::move(clone));
            }
        }
    }
    return 1;
}

int GeUnfold::ShowFaceMarks(bool show)
{
    // The view's display objects are not reached from the engine: the marks
    // are the surfaces' colours and the list of marked surfaces, which the
    // unfold sheet hands on to the views.
    markedSurfaces.clear();
    if (!show || inputDatabase == nullptr)
        return 1;
    for (int id : unfoldOrder)
        if (GeSurface* s = id >= 0 ? surface_by_id(*inputDatabase, id) : nullptr)
            markedSurfaces.push_back(s);
    if (!explicitSides)
        for (int id : partners)
            if (GeSurface* s = id >= 0 ? surface_by_id(*inputDatabase, id) : nullptr)
                markedSurfaces.push_back(s);
    return 1;
}
