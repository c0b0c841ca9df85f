// The bend angle of a cylindrical face as the unfold develops it: the
// cylinder developer's sweep, which does not depend on how many straight
// edges the face has. A spline face is developed as the cylinder its cone
// data describes, with the spline's own boundary.

#include "bend_edit/bend_face_collection.h"

#include "platform/kernel/topology/face.h"
#include "unfold/faces/face_surface.h"
#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_point_array.h"
#include "unfold/geometry/ge_spline_surface.h"

#include <memory>

namespace {

// The cylinder of the data with the loops of the spline surface.
std::unique_ptr<GeConicalSurface> cylinder_with_loops_of(const GeSurface& spline, const CylinderData& data)
{
    auto cylinder = std::make_unique<GeConicalSurface>(GePoint4(data.root), GeVector3(SPAvector(data.axis)),
                                                       GeVector3(data.major_axis), 1.0, GeVector3(0.0, 1.0, 0.0));
    cylinder->SetFace(spline.GetFace());
    for (int i = 0; i < spline.GetLoopCount(); ++i)
        cylinder->AddLoop(spline.GetLoop(i)->CloneLoop());
    return cylinder;
}

}  // namespace

double get_bend_angle_by_unfold(FACE* face, const CylinderData& data)
{
    if (face == nullptr)
        return 0.0;
    std::unique_ptr<GeSurface> surface;
    if (!CreateGeSurfaceFromFace(face, surface, false) || surface == nullptr)
        return 0.0;
    std::unique_ptr<GeConicalSurface> conical;
    if (dynamic_cast<GeConicalSurface*>(surface.get()) != nullptr)
        conical.reset(static_cast<GeConicalSurface*>(surface.release()));
    else if (dynamic_cast<GeSplineSurface*>(surface.get()) != nullptr)
        conical = cylinder_with_loops_of(*surface, data);
    else
        return 0.0;
    // Only the sweep is asked for: one coarse pass on the middle surface.
    const GePointArray none;
    GePointArray mapped, mapped_pair;
    GeVector3 pair_direction;
    bool full_turn = false;
    double sweep = 0.0;
    (void)conical->Unfold(none, mapped, none, mapped_pair, pair_direction, nullptr, 0.0, 3, GePoint4(0.0, 0.0, 0.0),
                          true, full_turn, sweep);
    return full_turn ? 0.0 : sweep;
}
