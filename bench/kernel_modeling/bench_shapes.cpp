/*
 * Builds the sheets, plates and pins that the modeling benchmarks work on, and converts between
 * engine shapes and kernel bodies. The shapes come straight from the engine; to_body turns one
 * into a body and to_shape goes the other way. Both conversions throw on failure, so a benchmark
 * never goes on with a missing operand.
 */
#include "bench_shapes.h"

#include "platform/kernel/topology/body.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <stdexcept>

TopoDS_Shape grid_sheet(int nx, int ny, double cell, double x0, double y0)
{
    BRepBuilderAPI_Sewing sewing(1e-6);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const double x = x0 + i * cell, y = y0 + j * cell;
            BRepBuilderAPI_MakePolygon poly(gp_Pnt(x, y, 0), gp_Pnt(x + cell, y, 0), gp_Pnt(x + cell, y + cell, 0),
                                            gp_Pnt(x, y + cell, 0), true);
            // Every cell brings its own four edges; only the sewing below makes neighbours share
            // them.
            sewing.Add(BRepBuilderAPI_MakeFace(poly.Wire(), true).Face());
        }
    sewing.Perform();
    return sewing.SewedShape();
}

TopoDS_Shape plate(double sx, double sy, double t) { return BRepPrimAPI_MakeBox(sx, sy, t).Shape(); }

// Pin centres sit in the middle of pitch-sized cells. Pins run from z = -1 to height + 1, so
// height is the plate thickness to pass through, with 1 to spare at each end.
TopoDS_Shape pins(int nx, int ny, double pitch, double radius, double height)
{
    TopoDS_Compound c;
    BRep_Builder b;
    b.MakeCompound(c);
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            b.Add(c, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(pitch * (i + 0.5), pitch * (j + 0.5), -1), gp::DZ()),
                                              radius, height + 2)
                         .Shape());
    return c;
}

TopoDS_Shape plate_with_holes(int nx, int ny)
{
    return BRepAlgoAPI_Cut(plate(10.0 * nx, 10.0 * ny, 2), pins(nx, ny, 10, 3, 2)).Shape();
}

BODY* to_body(const TopoDS_Shape& s)
{
    occ_shape shape;
    shape.set_native(std::make_shared<TopoDS_Shape>(s));
    BODY* body = nullptr;
    if (!api_occ_to_body(shape, body).ok())
        throw std::runtime_error("conversion failed");
    return body;
}

TopoDS_Shape to_shape(const BODY* b)
{
    occ_shape shape;
    if (!api_body_to_occ(b, shape).ok())
        throw std::runtime_error("conversion failed");
    // The returned copy shares ownership of the geometry, so it stays valid after the local
    // wrapper is gone.
    return *static_cast<const TopoDS_Shape*>(shape.native());
}
