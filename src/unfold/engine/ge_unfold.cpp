// GeUnfold: preparation of a run and the small accessors.

#include "unfold/engine/ge_unfold.h"

#include <algorithm>

#include "unfold/engine/surface_lookup.h"
#include "options/options_unfolder.h"
#include "unfold/faces/unfolder_settings.h"

// Sets up an unfold run and keeps the bookkeeping that its later steps read. Prepare comes first:
// it sizes the point lists to the input database, fills them by surface index and builds the
// edge-end grid from them. The order and partners are set after it, since it empties both. Visits
// are held twice, as a list in visiting order and as flags by id, and the face getters turn the
// ids of the order back into surfaces of the input database.
void GeUnfold::Prepare(GeDatabase* input, GeDatabase* output, GeFlatPattern* pattern,
                       std::vector<GeSurfacePoint>* surface_points)
{
    inputDatabase = input;
    outputDatabase = output;
    flatPattern = pattern;
    surfacePointList = surface_points;
    const double tol = unfolder_settings().GetSplineCurveTol();

    const int n = input != nullptr ? input->GetCount() : 0;
    vertexPoints.assign(static_cast<std::size_t>(n), GePointArray());
    edgeStartPoints.assign(static_cast<std::size_t>(n), GePointArray());
    edgeEndPoints.assign(static_cast<std::size_t>(n), GePointArray());
    for (int i = 0; i < n; ++i) {
        const GeSurface* s = input->GetAt(i);
        // A null entry keeps its empty point arrays, so later indices still equal surface ids.
        if (s == nullptr)
            continue;
        const auto k = static_cast<std::size_t>(i);
        vertexPoints[k] = s->GetCurveEndPoints(false, tol);
        s->GetStraightCurveEnds(edgeStartPoints[k], edgeEndPoints[k], tol);
    }
    // A cell as wide as the widest connection tolerance any pair can get.
    double widest = unfolder_settings().GetToleranceToConection();
    looseSurfaces.clear();
    for (int i = 0; i < n; ++i) {
        if (const GeSurface* s = input->GetAt(i)) {
            // With a setting of 0.01 and end gaps of 0.002 and 0.05, widest ends at 0.05.
            widest = std::max(widest, s->GetLargestEndGap());
            if (s->IsLooseMatch())
                looseSurfaces.push_back(i);
        }
    }
    // Has to follow both loops, as it needs the filled end lists and the final widest.
    edgeEndGrid.Build(edgeStartPoints, edgeEndPoints, widest);

    explicitSides = false;
    thicknessCandidates.clear();
    unfoldOrder.clear();
    partners.clear();
    ClearVisited();
    markedSurfaces.clear();
    thickness = 0.0;
    hasStartPoint = false;
    startFaceId = 0;
    oppositeFaceId = 0;
    splineFrame.SetIdentity();
    errorText.clear();
}

void GeUnfold::MarkVisited(int id)
{
    visitedIds.push_back(id);
    // A negative id stays in the list but gets no flag, so IsVisited answers false for it.
    if (id < 0)
        return;
    const auto k = static_cast<std::size_t>(id);
    if (k >= visitedFlags.size())
        visitedFlags.resize(k + 1, 0);
    // Id 5 with three flags grows them to six; the new ones start at 0, so ids 3 and 4 stay
    // unvisited.
    visitedFlags[k] = 1;
}

bool GeUnfold::IsVisited(int id) const
{
    return id >= 0 && static_cast<std::size_t>(id) < visitedFlags.size() && visitedFlags[static_cast<std::size_t>(id)];
}

void GeUnfold::ClearVisited()
{
    visitedIds.clear();
    visitedFlags.clear();
}

void GeUnfold::SetUnfoldOrder(const std::vector<int>& order) { unfoldOrder = order; }

void GeUnfold::SetPartners(const std::vector<int>& partner_ids) { partners = partner_ids; }

GeSurface* GeUnfold::GetStartSurface() const
{
    if (inputDatabase == nullptr || unfoldOrder.empty())
        return nullptr;
    return surface_by_id(*inputDatabase, unfoldOrder.front());
}

bool GeUnfold::GetOrderedFaces(std::vector<FACE*>& faces, double& out_thickness) const
{
    if (inputDatabase == nullptr || explicitSides)
        return false;
    // An empty order succeeds without writing out_thickness, so the caller's value stands.
    if (unfoldOrder.empty())
        return true;
    out_thickness = thickness;
    // Appends without clearing faces, unlike CollectOrderedFaces; ids with no surface are skipped.
    for (int id : unfoldOrder)
        if (const GeSurface* s = surface_by_id(*inputDatabase, id))
            faces.push_back(s->GetFace());
    return true;
}

void GeUnfold::CollectOrderedFaces(std::vector<FACE*>& faces) const
{
    faces.clear();
    if (inputDatabase == nullptr)
        return;
    for (int id : unfoldOrder)
        if (const GeSurface* s = surface_by_id(*inputDatabase, id); s != nullptr && s->GetFace() != nullptr)
            faces.push_back(s->GetFace());
}

void GeUnfold::SetConnection(const GePoint4& point_a, const GeVector3& dir_a, const GePoint4& point_b,
                             const GeVector3& dir_b)
{
    connectionValid = 1;
    connectionPointA = point_a;
    connectionDirA = dir_a;
    connectionPointB = point_b;
    connectionDirB = dir_b;
}

const GePointArray& GeUnfold::GetVertexPoints(int id) const
{
    // Static, so the returned reference outlives the call.
    static const GePointArray none;
    if (id < 0 || id >= static_cast<int>(vertexPoints.size()))
        return none;
    // Refers into vertexPoints, which Prepare refills, so don't hold it across runs.
    return vertexPoints[static_cast<std::size_t>(id)];
}
