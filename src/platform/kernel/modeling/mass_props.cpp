#include "platform/kernel/modeling/mass_props.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/modeling/closed_form_volume.h"
#include "platform/kernel/topology/body.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <Geom_BSplineSurface.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace {

// Whether some face has knots across which the engine's adaptive rule
// would integrate in one Gauss stretch: that rule follows a face's boundary
// closely but crosses the face along the surface's second parameter in one
// go. Analytic surfaces, and B-splines of one span in that parameter (the
// ruled ends of a thickened tube), it integrates to 1e-10.
bool has_knots_across(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        const BRepAdaptor_Surface surface(TopoDS::Face(x.Current()), false);
        switch (surface.GetType()) {
        case GeomAbs_Plane:
        case GeomAbs_Cylinder:
        case GeomAbs_Cone:
        case GeomAbs_Sphere:
        case GeomAbs_Torus:
            break;
        case GeomAbs_BSplineSurface:
            if (surface.BSpline()->NbVKnots() > 2)
                return true;
            break;
        default:
            return true;
        }
    }
    return false;
}

}  // namespace

outcome api_body_volume(BODY* body, double& volume, SPAposition* centroid)
{
    return api_run([&] {
        body_operand op;
        export_operand(body, body, op);
        const TopoDS_Shape& shape = occ_native(op.shape);
        // Faces the closed form covers give the volume exactly, where the
        // integration holds it only to 1e-9 of itself.
        if (centroid == nullptr)
            if (const std::optional<double> exact = closed_form_volume(shape)) {
                volume = *exact;
                return;
            }
        GProp_GProps props;
        // Only closed shells enclose volume: sheet lumps add nothing.
        if (has_knots_across(shape)) {
            // Across the knots of a spline (a skinned tube, the offset skin
            // of one) the adaptive rule's one stretch misses by up to a sixth
            // of the volume. The Gauss-Kronrod rule restarts at every knot
            // span and holds 1e-8 of the volume, but no better: it drifts by
            // that much with the curves healing gives a face's boundary.
            BRepGProp::VolumePropertiesGK(shape, props, 1e-8, true, true, centroid != nullptr);
        } else {
            // Without such knots the adaptive rule holds 1e-9 and is quicker.
            BRepGProp::VolumeProperties(shape, props, 1e-9, true);
        }
        volume = props.Mass();
        if (centroid != nullptr) {
            const gp_Pnt c = props.CentreOfMass();
            *centroid = kernel_position(c);
        }
    });
}
