// The closed start: one face that runs all the way round its axis (a tube of
// a cylinder, a cone or a spline) is developed alone, cut open along the
// ruling through the start point. Its other skin, when the body has one,
// gives the thickness and the side; otherwise the caller chooses the side.

#include <cmath>
#include <string>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_position.h"
#include "platform/kernel/topology/face.h"
#include "platform/services/string_table.h"
#include "unfold/faces/closed_face_seam.h"
#include "unfold/engine/ge_unfold.h"
#include "unfold/engine/opposite_face_thickness.h"
#include "unfold/engine/surface_lookup.h"
#include "unfold/engine/unfold_string_ids.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

bool is_curved(const GeSurface& s)
{
    return dynamic_cast<const GeConicalSurface*>(&s) != nullptr || dynamic_cast<const GeSplineSurface*>(&s) != nullptr;
}

// A face of the kernel knows its seam; a surface made without one answers
// through the cone developer's coarse query.
bool closes_on_itself(const GeSurface& s)
{
    if (FACE* face = s.GetFace()) {
        SPAposition seam;
        return find_closed_face_seam(face, seam);
    }
    const auto* conical = dynamic_cast<const GeConicalSurface*>(&s);
    if (conical == nullptr)
        return false;
    GePointArray none, mapped, pair;
    GeVector3 direction;
    bool full_turn = false;
    double sweep = 0.0;
    conical->Unfold(none, mapped, none, pair, direction, nullptr, 0.0, 3, GePoint4(), true, full_turn, sweep);
    return full_turn;
}

// The distance to the other skin when it lies opposite the start surface.
// Cones and cylinders answer for themselves; spline skins are measured on
// their kernel faces (the nearest point of the other behind the start's
// middle, the normals facing away from each other).
bool opposite_skin_distance(const GeSurface& start, const GeSurface& other, double& distance)
{
    if (start.DistanceTo(other, distance))
        return std::isfinite(distance) && distance > 1e-8 && start.IsOppositeFace(other, distance);
    FACE* start_face = start.GetFace();
    FACE* other_face = other.GetFace();
    if (dynamic_cast<const GeSplineSurface*>(&start) == nullptr ||
        dynamic_cast<const GeSplineSurface*>(&other) == nullptr || start_face == nullptr || other_face == nullptr)
        return false;
    ENTITY_LIST pair;
    pair.add(start_face);
    pair.add(other_face);
    return find_opposite_face_thickness(start_face, pair, distance) && distance > 1e-8;
}

}  // namespace

int GeUnfold::AnalyseClosed(GeSurface* start, const GePoint4& start_point)
{
    errorText.clear();
    unfoldOrder.clear();
    partners.clear();
    markedSurfaces.clear();
    explicitSides = false;
    hasStartPoint = false;
    if (inputDatabase == nullptr || start == nullptr || surface_by_id(*inputDatabase, start->m_id) != start) {
        SetErrorText(services::load_string(unfold_string_ids::no_faces));
        return 0;
    }
    if (!is_curved(*start) || !closes_on_itself(*start)) {
        SetErrorText("Error: Face " + std::to_string(start->m_id) + " does not close on itself.");
        return 0;
    }
    startFaceId = start->m_id;
    unfoldOrder.push_back(start->m_id);
    startPoint = start_point;
    hasStartPoint = true;

    // The other skin is the nearest curved surface lying opposite at its
    // distance: a tube of sheet has exactly one.
    const GeSurface* opposite = nullptr;
    double nearest = 0.0;
    for (int i = 0; i < inputDatabase->GetCount(); ++i) {
        const GeSurface* other = inputDatabase->GetAt(i);
        double d = 0.0;
        if (other == nullptr || other == start || !is_curved(*other) || !opposite_skin_distance(*start, *other, d))
            continue;
        if (opposite == nullptr || d < nearest) {
            opposite = other;
            nearest = d;
        }
    }
    if (opposite != nullptr) {
        oppositeFaceId = opposite->m_id;
        partners.push_back(opposite->m_id);
        thickness = nearest;
    } else {
        // A lone skin: the side is the caller's choice (SetPartners with
        // minus the side), the thickness stays the one given.
        oppositeFaceId = start->m_id;
        partners.push_back(-1);
        explicitSides = true;
    }
    ShowFaceMarks(true);
    return 1;
}
