#include "platform/kernel/modeling/mass_props.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/topology/body.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

namespace {

bool has_free_form_face(const TopoDS_Shape& shape)
{
    for (TopExp_Explorer x(shape, TopAbs_FACE); x.More(); x.Next()) {
        switch (BRepAdaptor_Surface(TopoDS::Face(x.Current()), false).GetType()) {
        case GeomAbs_Plane:
        case GeomAbs_Cylinder:
        case GeomAbs_Cone:
        case GeomAbs_Sphere:
        case GeomAbs_Torus:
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
        GProp_GProps props;
        // Only closed shells enclose volume: sheet lumps add nothing.
        if (has_free_form_face(shape)) {
            // The engine's adaptive rule refines along a face's boundary only
            // and integrates across the face in one Gauss stretch; across the
            // knots of a spline (a skinned tube, the offset skin of one) that
            // stretch misses by up to a sixth of the volume. The Gauss-Kronrod
            // rule restarts at every knot span and holds 1e-8 of the volume.
            BRepGProp::VolumePropertiesGK(shape, props, 1e-8, true, true, centroid != nullptr);
        } else {
            // Analytic faces have no knots: there the adaptive rule holds
            // 1e-9 and is quicker.
            BRepGProp::VolumeProperties(shape, props, 1e-9, true);
        }
        volume = props.Mass();
        if (centroid != nullptr) {
            const gp_Pnt c = props.CentreOfMass();
            *centroid = kernel_position(c);
        }
    });
}
