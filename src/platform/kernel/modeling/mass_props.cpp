#include "platform/kernel/modeling/mass_props.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/topology/body.h"

#include <gp_Pnt.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>

outcome api_body_volume(BODY* body, double& volume, SPAposition* centroid)
{
    return api_run([&] {
        body_operand op;
        export_operand(body, body, op);
        GProp_GProps props;
        // Only closed shells enclose volume: sheet lumps add nothing. The
        // adaptive rule keeps free-form faces (bent plates, ruled walls) as
        // exact as planes and cylinders.
        BRepGProp::VolumeProperties(occ_native(op.shape), props, 1e-9, true);
        volume = props.Mass();
        if (centroid != nullptr) {
            const gp_Pnt c = props.CentreOfMass();
            *centroid = kernel_position(c);
        }
    });
}
