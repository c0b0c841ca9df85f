/*
 * Builds a spring as a single B-spline edge from helical sections laid end to end round an axis.
 * After the arguments are checked, each section is drawn as a straight line in the parameters of
 * one shared cylinder, approximated as a 3D curve and joined to the sections before it. The
 * running angle u and height v carry the end of one section over as the start of the next, so the
 * sections have to be made in order. The joined curve is then converted to the kernel's own form
 * and made into an edge.
 */
#include "platform/kernel/modeling/skinning.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/bridge/occ_convert.h"
#include "platform/kernel/geometry/bs3_curve.h"
#include "platform/kernel/ops/make_edges.h"

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_CompCurveToBSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax3.hxx>

#include <cmath>
#include <vector>

namespace {

// Helical sections are approximated to well inside the kernel's
// resolution.
constexpr double helix_tolerance = 1e-8;

// One section of constant pitch, as a line in the cylinder's (angle,
// height) parameters from (u0, v0) turning by du and rising by dv.
Handle(Geom_BSplineCurve)
    helix_section(const Handle(Geom_CylindricalSurface) & cylinder, double u0, double v0, double du, double dv)
{
    // The caller accepts positive angles only, so du is not zero and the step has a direction.
    // gp_Dir2d normalises it, which makes the line's parameter a length: du = 3 and dv = 4 give an
    // edge from 0 to 5 that ends at (u0 + 3, v0 + 4).
    const gp_Vec2d step(du, dv);
    const double length = step.Magnitude();
    Handle(Geom2d_Line) line = new Geom2d_Line(gp_Pnt2d(u0, v0), gp_Dir2d(step));
    BRepBuilderAPI_MakeEdge me(line, cylinder, 0.0, length);
    if (!me.IsDone())
        sys_error(API_FAILED, "a section of the spring could not be made");
    TopoDS_Edge edge = me.Edge();
    // The edge so far has only its line on the cylinder; this computes the 3D curve that is read
    // below. The approximation is limited to degree 14 and 200 segments.
    if (!BRepLib::BuildCurve3d(edge, helix_tolerance, GeomAbs_C2, 14, 200))
        sys_error(API_FAILED, "a section of the spring could not be approximated");
    double first = 0, last = 0;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, first, last);
    // The curve is trimmed to the edge's range, so the spline ends where the section ends and the
    // next one can join it there.
    return GeomConvert::CurveToBSplineCurve(new Geom_TrimmedCurve(c, first, last));
}

// Copies poles, weights and knots into a new bs3_curve, which the caller has to delete.
bs3_curve to_bs3(const Handle(Geom_BSplineCurve) & c)
{
    std::vector<SPAposition> poles;
    std::vector<double> weights, knots;
    for (int i = 1; i <= c->NbPoles(); ++i) {
        const gp_Pnt p = c->Pole(i);
        poles.emplace_back(p.X(), p.Y(), p.Z());
        weights.push_back(c->Weight(i));
    }
    // The flat sequence repeats each knot by its multiplicity, hence poles + degree + 1 entries: 4
    // poles of degree 3 have 8.
    TColStd_Array1OfReal flat(1, c->NbPoles() + c->Degree() + 1);
    c->KnotSequence(flat);
    for (int i = flat.Lower(); i <= flat.Upper(); ++i)
        knots.push_back(flat(i));
    return bs3_curve_from_ctrlpts(c->Degree(), c->IsRational(), false, false, static_cast<int>(poles.size()),
                                  poles.data(), c->IsRational() ? weights.data() : nullptr, SPAresabs,
                                  static_cast<int>(knots.size()), knots.data(), 1e-12);
}

// Transitions lie between neighbouring sections, so only the first count - 1 entries are read, and
// a single section reads none. A null array counts as no transitions.
bool any_transition(int count, const double* heights, const double* angles)
{
    for (int i = 0; i + 1 < count; ++i)
        if ((heights != nullptr && heights[i] != 0.0) || (angles != nullptr && angles[i] != 0.0))
            return true;
    return false;
}

}  // namespace

outcome api_edge_spring(const SPAposition& axis_point, const SPAvector& axis_vector, const SPAposition& start_point,
                        bool right_handed, int helix_count, const double* thread_distances,
                        const double* rotation_angles, const double* transition_heights,
                        const double* transition_angles, EDGE*& spring, AcisOptions*)
{
    // Cleared before the checks, so a refused call leaves a null pointer and not the caller's old
    // value.
    spring = nullptr;
    return api_run([&] {
        if (axis_vector.len() < SPAresabs)
            sys_error(KERN_BAD_ARGUMENT, "the spring axis has no direction");
        if (helix_count < 1 || thread_distances == nullptr || rotation_angles == nullptr)
            sys_error(KERN_BAD_ARGUMENT, "a spring needs at least one section with its pitch and angle");
        const SPAunit_vector axis = normalise(axis_vector);
        const SPAvector offset = start_point - axis_point;
        // Removing the part along the axis leaves the vector from the axis to the start point.
        // With the z axis through the origin and a start at (3, 0, 5), radial is (3, 0, 0), the
        // radius is 3 and the height is 5.
        const SPAvector radial = offset - (offset % axis) * axis;
        const double radius = radial.len();
        if (radius < SPAresabs)
            sys_error(KERN_BAD_ARGUMENT, "the spring's start point lies on its axis");
        // The negated comparison also refuses an angle that is not a number. A pitch of zero or
        // below passes and gives a flat or descending section.
        for (int i = 0; i < helix_count; ++i)
            if (!(rotation_angles[i] > 0) || !std::isfinite(thread_distances[i]))
                sys_error(KERN_BAD_ARGUMENT, "every spring section must turn by a positive angle");
        if (any_transition(helix_count, transition_heights, transition_angles))
            sys_error(KERN_NOT_AVAILABLE, "springs with transitions between sections are not available");

        try {
            const gp_Pnt origin(axis_point.x(), axis_point.y(), axis_point.z());
            // The radial vector is the frame's x direction, so angle 0 on the cylinder points at
            // the start point.
            const gp_Ax3 frame(origin, occ_direction(axis), occ_direction(radial));
            Handle(Geom_CylindricalSurface) cylinder = new Geom_CylindricalSurface(frame, radius);
            // A left-handed spring turns clockwise about the axis as it rises.
            const double hand = right_handed ? 1.0 : -1.0;
            double u = 0, v = offset % axis;
            GeomConvert_CompCurveToBSplineCurve joined;
            for (int i = 0; i < helix_count; ++i) {
                const double du = hand * rotation_angles[i];
                // The pitch is the rise per full turn: a pitch of 4 over an angle of pi rises by
                // 2.
                const double dv = thread_distances[i] * rotation_angles[i] / (2 * M_PI);
                if (!joined.Add(helix_section(cylinder, u, v, du, dv), SPAresabs))
                    sys_error(API_FAILED, "the spring's sections do not meet");
                u += du;
                v += dv;
            }
            bs3_curve bs = to_bs3(joined.BSplineCurve());
            if (bs == nullptr)
                sys_error(API_FAILED, "the spring curve is not a valid B-spline");
            spring = make_edge_bs3_curve(bs);
            // The curve is released only after the edge has been made from it.
            bs3_curve_delete(bs);
        } catch (const Standard_Failure& f) {
            sys_error(API_FAILED, std::string("spring failed: ") + f.GetMessageString());
        }
    });
}
