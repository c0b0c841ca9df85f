#include "unfold/faces/face_outward_direction.h"

#include "unfold/geometry/ge_face_kernel.h"

// The geometry model answers it for its surfaces too; one rule for both.
bool get_face_outward_direction(FACE* face, const SPAposition& segment_start, const SPAposition& segment_end,
                                bool skip_containment_test, SPAunit_vector& direction, SPAunit_vector& normal)
{
    return ge_kernel::face_outward_direction(face, segment_start, segment_end, skip_containment_test, direction,
                                             normal);
}
