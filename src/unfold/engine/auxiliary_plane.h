#pragma once
// A first face that is a cone or a spline has no straight boundary that
// the run can lay on the reference line the way a plane's is laid: it is
// developed against a small auxiliary plane instead. The plane (a pentagon
// of state 1056) is built on the reference line (or, without one, on the
// face's ruling), beside the face and tangent to it there; it is developed
// and placed on the line, the face is attached to it along the line as to
// any neighbour, and then it is thrown away. So a flat pattern started on a
// cone or spline face lies as one started on a plane of the same part.

#include <memory>

#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_point_array.h"

struct AuxiliaryPlane {
    std::unique_ptr<GePlaneSurface> plane;  // beside the face, in 3D
    GePointArray vertices;                  // its five corners in loop order
    std::unique_ptr<GePlaneSurface> flat;   // the plane laid flat
    GePointArray flat_points;               // the corners' flat images
    GePoint4 line_start, line_end;          // the line it was built on
    bool ruling_used = false;               // the line is the face's ruling
};

// Whether the first face gets an auxiliary plane: a spline, or a cone that
// is not a cylinder.
bool wants_auxiliary_plane(const GeSurface& face);

// Builds and develops the plane on the line from reference_start to
// reference_end; a line shorter than 1e-6 in every coordinate asks the face
// for its ruling through start_point (when given) or its first ruling.
// measure_side turns the face normal the plane takes for a spline on side 1
// and a cone on side 2. The plane lies across the line away from the face
// (GeSurface::GetCrossDirection; for a surface without a kernel face, away
// from the face's curve ends). False, and nothing built, when there is no
// line, no normal or no side.
bool build_auxiliary_plane(const GeSurface& face, int measure_side, const GePoint4& reference_start,
                           const GePoint4& reference_end, const GePoint4* start_point, double thickness,
                           AuxiliaryPlane& aux);
