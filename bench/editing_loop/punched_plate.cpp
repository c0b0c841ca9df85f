/*
 * Builds the plate and its cutting pins as engine shapes on one shared pitch, and turns such
 * shapes into kernel bodies, throwing if the conversion fails.
 */
#include "punched_plate.h"

#include "platform/kernel/bridge/occ_bridge.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <stdexcept>

namespace {

constexpr double side = 1000, thickness = 5, radius = 5;

TopoDS_Shape pin_at(double x, double y)
{
    // Runs from z = -1 to 6, past both plate faces at 0 and 5, so no pin end is coplanar with a
    // face in the cut.
    return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, -1), gp::DZ()), radius, thickness + 2).Shape();
}

}  // namespace

TopoDS_Shape punched_plate(int n)
{
    const double pitch = side / n;
    // Gathering the pins first lets one boolean cut every hole.
    TopoDS_Compound pins;
    BRep_Builder b;
    b.MakeCompound(pins);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b.Add(pins, pin_at(pitch * (i + 0.5), pitch * (j + 0.5)));
    return BRepAlgoAPI_Cut(BRepPrimAPI_MakeBox(side, side, thickness).Shape(), pins).Shape();
}

TopoDS_Shape extra_pin(int n, int k)
{
    const double pitch = side / n;
    // Whole pitches fall midway between hole centres: n = 10, k = 10 gives (200, 200). Needs n of
    // at least 2, as n - 1 divides.
    return pin_at(pitch * (1 + k % (n - 1)), pitch * (1 + k / (n - 1)));
}

BODY* body_of(const TopoDS_Shape& shape)
{
    occ_shape s;
    s.set_native(occ_hold(shape));
    BODY* body = nullptr;
    if (!api_occ_to_body(s, body).ok())
        throw std::runtime_error("the plate did not convert");
    return body;
}
