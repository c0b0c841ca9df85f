// Parameter curves of edges that wind once round a circular cylinder, such
// as the ellipse where a plane cuts it: the angle and the height along the
// axis are smooth in the edge's own parameter, so a quintic B-spline that
// matches them and their first two derivatives at short steps reproduces
// the edge far inside its tolerance. The engine's projection reaches the
// same by a general approximation that costs some thousand times more.
// Declared where it is used (occ_pcurves.cpp): the engine's types stay in
// the bridge's .cpp files.

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_Curve.hxx>
#include <gp_Cylinder.hxx>
#include <ElSLib.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int degree = 5;

// The angle round the axis and the height along it, with their first two
// derivatives in the curve's parameter.
struct CylinderJet {
    double value[2];
    double first[2];
    double second[2];
};

bool jet_at(const Handle(Geom_Curve) & curve, double t, const gp_Cylinder& cylinder, CylinderJet& jet)
{
    gp_Pnt p;
    gp_Vec d1, d2;
    curve->D2(t, p, d1, d2);
    const gp_Ax3& frame = cylinder.Position();
    const gp_Vec from_origin(frame.Location(), p);
    const gp_Vec xd(frame.XDirection()), yd(frame.YDirection()), zd(frame.Direction());
    const double x = from_origin.Dot(xd), y = from_origin.Dot(yd), z = from_origin.Dot(zd);
    const double x1 = d1.Dot(xd), y1 = d1.Dot(yd), z1 = d1.Dot(zd);
    const double x2 = d2.Dot(xd), y2 = d2.Dot(yd), z2 = d2.Dot(zd);
    const double square = x * x + y * y;
    if (!(square > Precision::Confusion()))
        return false;
    // u = atan2(y, x): u' = (x y' - y x') / (x^2 + y^2), and u'' by the
    // quotient rule.
    const double turn = x * y1 - y * x1;
    const double turn1 = x * y2 - y * x2;
    const double square1 = 2.0 * (x * x1 + y * y1);
    jet.value[0] = std::atan2(y, x);
    jet.first[0] = turn / square;
    jet.second[0] = (turn1 * square - turn * square1) / (square * square);
    jet.value[1] = z;
    jet.first[1] = z1;
    jet.second[1] = z2;
    return true;
}

// Quintic Hermite spans, each given by its end values and derivatives as
// a Bezier piece, joined at knots of full multiplicity and then lowered to
// the C2 continuity the data has.
Handle(Geom2d_BSplineCurve) hermite_spline(const std::vector<double>& knots, const std::vector<CylinderJet>& jets)
{
    const int spans = static_cast<int>(knots.size()) - 1;
    TColgp_Array1OfPnt2d poles(1, degree * spans + 1);
    TColStd_Array1OfReal knot_values(1, spans + 1);
    TColStd_Array1OfInteger multiplicities(1, spans + 1);
    for (int k = 0; k <= spans; ++k) {
        knot_values.SetValue(k + 1, knots[static_cast<std::size_t>(k)]);
        multiplicities.SetValue(k + 1, k == 0 || k == spans ? degree + 1 : degree);
    }
    for (int k = 0; k < spans; ++k) {
        const CylinderJet& a = jets[static_cast<std::size_t>(k)];
        const CylinderJet& b = jets[static_cast<std::size_t>(k) + 1];
        const double h = knots[static_cast<std::size_t>(k) + 1] - knots[static_cast<std::size_t>(k)];
        double piece[6][2];
        for (int c = 0; c < 2; ++c) {
            piece[0][c] = a.value[c];
            piece[1][c] = a.value[c] + h * a.first[c] / 5.0;
            piece[2][c] = a.value[c] + 2.0 * h * a.first[c] / 5.0 + h * h * a.second[c] / 20.0;
            piece[3][c] = b.value[c] - 2.0 * h * b.first[c] / 5.0 + h * h * b.second[c] / 20.0;
            piece[4][c] = b.value[c] - h * b.first[c] / 5.0;
            piece[5][c] = b.value[c];
        }
        for (int i = 0; i <= degree; ++i)
            poles.SetValue(degree * k + i + 1, gp_Pnt2d(piece[i][0], piece[i][1]));
    }
    Handle(Geom2d_BSplineCurve) spline = new Geom2d_BSplineCurve(poles, knot_values, multiplicities, degree);
    for (int k = spans; k >= 2; --k)
        spline->RemoveKnot(k, degree - 2, Precision::PConfusion());
    return spline;
}

double farthest_stray(const Handle(Geom_Curve) & curve, const Handle(Geom2d_BSplineCurve) & on_face,
                      const gp_Cylinder& cylinder, double first, double last, int checks)
{
    double worst = 0.0;
    for (int i = 0; i <= checks; ++i) {
        const double t = first + (last - first) * i / checks;
        const gp_Pnt2d uv = on_face->Value(t);
        worst = std::max(worst, ElSLib::Value(uv.X(), uv.Y(), cylinder).Distance(curve->Value(t)));
    }
    return worst;
}

Handle(Geom2d_BSplineCurve) with_spans(const Handle(Geom_Curve) & curve, double first, double last,
                                       const gp_Cylinder& cylinder, int spans, double on_surface)
{
    std::vector<double> knots;
    std::vector<CylinderJet> jets;
    for (int k = 0; k <= spans; ++k) {
        const double t = k == spans ? last : first + (last - first) * k / spans;
        CylinderJet jet{};
        if (!jet_at(curve, t, cylinder, jet))
            return nullptr;
        if (k == 0) {
            jet.value[0] = std::fmod(jet.value[0] + 2.0 * std::numbers::pi, 2.0 * std::numbers::pi);
        } else {
            // Unwrapped: the angle follows on from the sample before.
            const double before = jets.back().value[0];
            jet.value[0] += 2.0 * std::numbers::pi * std::round((before - jet.value[0]) / (2.0 * std::numbers::pi));
            if (std::abs(jet.value[0] - before) > std::numbers::pi / 2.0)
                return nullptr;
        }
        knots.push_back(t);
        jets.push_back(jet);
    }
    Handle(Geom2d_BSplineCurve) spline = hermite_spline(knots, jets);
    if (farthest_stray(curve, spline, cylinder, first, last, 7 * spans) > on_surface)
        return nullptr;
    return spline;
}

}  // namespace

Handle(Geom2d_BSplineCurve) pcurve_round_cylinder(const Handle(Geom_Curve) & curve, double first, double last,
                                                  const gp_Cylinder& cylinder, double on_surface)
{
    if (curve.IsNull() || !(last - first > Precision::PConfusion()))
        return nullptr;
    // Sixty-four spans to a turn of the parameter leave a plane section of
    // a tube a few hundred long some 1e-9 off; longer curves get more.
    const double turns = (last - first) / (2.0 * std::numbers::pi);
    for (const int per_turn : {64, 256}) {
        const int spans = std::max(8, static_cast<int>(std::ceil(per_turn * turns)));
        Handle(Geom2d_BSplineCurve) spline = with_spans(curve, first, last, cylinder, spans, on_surface);
        if (!spline.IsNull())
            return spline;
    }
    return nullptr;
}
