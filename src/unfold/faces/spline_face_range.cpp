/*
 * Passes a face on to the geometry model's sampling of its parameter range, with one entry that
 * first turns away faces not on a spline.
 */
#include "unfold/faces/spline_face_range.h"

#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

bool get_spline_face_param_range(FACE* face, SplineFaceRange& range)
{
    if (face == nullptr || face->geometry() == nullptr || !is_SPLINE(face->geometry()))
        return false;
    return get_face_param_range(face, range);
}

bool get_face_param_range(FACE* face, SplineFaceRange& range) { return ge_kernel::face_param_range(face, range); }
