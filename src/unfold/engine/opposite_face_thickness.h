#pragma once
// The sheet thickness measured from a picked face to the face lying opposite
// it on the other skin: a parallel plane behind it, a coaxial cone or
// cylinder of the same opening angle, or a spline face behind it. Faces of
// other surface kinds give no thickness.

#include "platform/kernel/entity/entity_list.h"
#include "platform/services/neighbour_slot.h"

class FACE;

// Faces nearer each other than this touch: they give no thickness.
inline constexpr double coincident_face_distance = 1e-6;

// True with thickness written when some candidate lies opposite the picked
// face; the nearest such candidate (farther than 1e-6) gives the thickness.
// The picked face itself and entries that are not faces are passed over;
// with "m_blnUnfoldCalculateAreaToFace" set, a candidate must also have
// between 0.8 and 1.25 times the picked face's area. False, thickness
// untouched, otherwise.
bool find_opposite_face_thickness(FACE* picked, ENTITY_LIST candidates, double& thickness);

// The faces of the bodies and faces listed that the thickness search may
// compare: faces with a surface and without degenerate edges; spline faces
// only when single curved, if so asked. Each face once.
ENTITY_LIST collect_faces_of(const ENTITY_LIST& entities, bool only_single_curved_splines);

// The entities of the active document (its imported bodies), as the user
// interface supplies them through NeighbourSlot; none installed gives no
// entities.
class ActivePartEntities {
public:
    virtual ~ActivePartEntities() = default;
    virtual ENTITY_LIST entities() { return {}; }
};
ENTITY_LIST collect_active_part_faces(bool only_single_curved_splines);

// The thickness at the picked face, compared with the faces of the active
// document ("m_blnCheckIfSplineIsSingelCurved" keeps doubly curved spline
// faces out).
bool calculate_sheet_thickness(FACE* picked, double& thickness);
