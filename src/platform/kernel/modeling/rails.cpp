/*
 * Finds the one direction about which a path turns and gives it out as the rail for each of the
 * path's edges. The path is exported to an engine shape, unit tangents are sampled along its
 * edges, and the direction along which they vary least is taken. Engine exceptions are turned into
 * a kernel failure, and a path without a steady direction is refused.
 */
#include "platform/kernel/modeling/skinning.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/modeling/body_rebuild.h"
#include "platform/kernel/topology/body.h"

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <math_Jacobi.hxx>
#include <math_Matrix.hxx>

#include <cmath>

namespace {

// The direction a whose dot product with the path's unit tangent varies
// least: the axis of a helix, the normal of a plane curve. The spread of
// that product tells whether the path has such a direction at all.
gp_Dir steady_direction(const TopoDS_Shape& path, int& edge_count)
{
    constexpr int samples_per_edge = 64;
    math_Matrix sums(1, 3, 1, 3, 0.0);
    gp_XYZ mean(0, 0, 0);
    int n = 0;
    edge_count = 0;
    for (TopExp_Explorer x(path, TopAbs_EDGE); x.More(); x.Next(), ++edge_count) {
        BRepAdaptor_Curve c(TopoDS::Edge(x.Current()));
        for (int k = 0; k <= samples_per_edge; ++k) {
            gp_Pnt p;
            gp_Vec d;
            c.D1(c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * k / samples_per_edge, p, d);
            // A vanishing derivative has no direction to normalise, so the sample is left out and
            // n counts only the samples used.
            if (d.Magnitude() < 1e-12)
                continue;
            const gp_XYZ t = d.Normalized().XYZ();
            for (int i = 1; i <= 3; ++i)
                for (int j = 1; j <= 3; ++j)
                    sums(i, j) += t.Coord(i) * t.Coord(j);
            mean += t;
            ++n;
        }
    }
    if (n == 0)
        sys_error(KERN_BAD_ARGUMENT, "the rail path has no edges with a direction");
    mean /= n;
    // For a unit vector a, this matrix gives the variance of a's dot product with the tangents, so
    // the eigenvector of the smallest eigenvalue is the direction sought. A full circle in the xy
    // plane gives about 0.5, 0.5 and 0 on the diagonal, hence the z axis.
    math_Matrix covariance(1, 3, 1, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            covariance(i, j) = sums(i, j) / n - mean.Coord(i) * mean.Coord(j);
    math_Jacobi jacobi(covariance);
    if (!jacobi.IsDone())
        sys_error(API_FAILED, "the rail direction could not be found");
    int smallest = 1;
    for (int i = 2; i <= 3; ++i)
        if (jacobi.Value(i) < jacobi.Value(smallest))
            smallest = i;
    // The eigenvalue is a variance, so 1e-10 allows the dot product a standard deviation of 1e-5.
    if (jacobi.Value(smallest) > 1e-10)
        sys_error(KERN_BAD_ARGUMENT, "the rail path turns about no steady direction");
    math_Vector v(1, 3);
    jacobi.Vector(smallest, v);
    // Either sign serves; one is chosen so that equal paths give equal rails.
    const int big = std::abs(v(1)) >= std::abs(v(2)) && std::abs(v(1)) >= std::abs(v(3)) ? 1
                    : std::abs(v(2)) >= std::abs(v(3))                                   ? 2
                                                                                         : 3;
    // The largest component is made positive: (-0.8, 0, 0.6) becomes (0.8, 0, -0.6).
    const double sign = v(big) < 0 ? -1.0 : 1.0;
    gp_Dir out(sign * v(1), sign * v(2), sign * v(3));
    // A straight path: any direction across it serves.
    if (mean.Modulus() > 1 - 1e-9 && std::abs(out.XYZ().Dot(mean.Normalized())) > 0.5) {
        // A cross product with z vanishes for a path along z, so within 0.1 radian of it, either
        // way, x is used instead.
        const gp_Dir along(mean);
        out = along.IsParallel(gp::DZ(), 0.1) ? along.Crossed(gp::DX()) : along.Crossed(gp::DZ());
    }
    return out;
}

}  // namespace

outcome api_make_rails(ENTITY* path, std::vector<sweep_rail>& rails, AcisOptions*)
{
    // Cleared ahead of the run, so a failed call leaves the list empty.
    rails.clear();
    return api_run([&] {
        body_operand op;
        export_path(path, is_BODY(path) ? static_cast<BODY*>(path) : nullptr, op);
        int edge_count = 0;
        gp_Dir d;
        try {
            d = steady_direction(occ_native(op.shape), edge_count);
        } catch (const Standard_Failure& f) {
            engine_failed("rails", f.GetMessageString());
        }
        rails.assign(static_cast<std::size_t>(edge_count), sweep_rail{kernel_direction(d)});
    });
}
