#pragma once
// The sheet thickness measured from a picked face to the face lying opposite
// it on the other skin: a parallel plane behind it, a coaxial cone or
// cylinder of the same opening angle, or a spline face behind it. Faces of
// other surface kinds give no thickness.

#include "platform/kernel/entity/entity_list.h"
#include "platform/services/neighbour_slot.h"

#include <optional>

class BODY;
class FACE;

// Faces nearer each other than this touch: they give no thickness.
inline constexpr double coincident_face_distance = 1e-6;

// The pipes generated bodies belong to (the pipe design sits above the
// unfold): a body made by a pipe builder carries its pipe's thickness. The
// default knows no pipes, so every face is searched for.
class PipeBodyThickness {
public:
    virtual ~PipeBodyThickness() = default;
    // The sheet thickness the body's pipe (or its segment's pipe) was made
    // with; nothing for a body of no pipe.
    virtual std::optional<double> pipe_thickness_of_body(const BODY*) { return std::nullopt; }
};

// Whether the face belongs to a body a pipe builder made (the unfold pages
// treat such bodies apart). False for no face or no owning body.
bool is_pipe_body_face(FACE* face);

// True with thickness written when some candidate lies opposite the picked
// face; a face of a pipe body takes its pipe's thickness at once, no
// candidate looked at; the nearest such candidate (farther than 1e-6) gives the thickness.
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
