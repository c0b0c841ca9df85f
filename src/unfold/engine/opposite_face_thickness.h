#pragma once
// The sheet thickness measured from a picked face to the face lying opposite
// it on the other skin: a parallel plane behind it, or a coaxial cone or
// cylinder of the same opening angle. Faces of other surface kinds give no
// thickness.

#include "platform/kernel/entity/entity_list.h"

class FACE;

// True with thickness written when some candidate lies opposite the picked
// face; the nearest such candidate (farther than 1e-6) gives the thickness.
// The picked face itself and entries that are not faces are passed over;
// with "m_blnUnfoldCalculateAreaToFace" set, a candidate must also have
// between 0.8 and 1.25 times the picked face's area. False, thickness
// untouched, otherwise.
bool find_opposite_face_thickness(FACE* picked, ENTITY_LIST candidates, double& thickness);
