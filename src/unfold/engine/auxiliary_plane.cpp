/*
 * Decides which first faces get an auxiliary plane and builds that plane as a pentagon standing on
 * the reference line, or on a ruling of the face when the line has no length. The line's midpoint
 * supplies the normal, the face supplies the direction across the line, and the two together fix
 * the corner order. The pentagon is developed at once, with its corners as the mapped points. The
 * caller's record is filled only after every step has succeeded, so a false return leaves it as it
 * was.
 */
#include "unfold/engine/auxiliary_plane.h"

#include "unfold/geometry/ge_bounded_curve.h"
#include "unfold/geometry/ge_conical_surface.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_surface.h"

#include <cmath>

namespace {

constexpr int state_auxiliary_plane = 1056;
constexpr double same_point = 1e-6;
constexpr double same_direction = 1e-7;

bool is_cone_not_cylinder(const GeSurface& face)
{
    const auto* conical = dynamic_cast<const GeConicalSurface*>(&face);
    if (conical == nullptr)
        return false;
    const double cosine = conical->GetAngleValues().y;
    // A cosine within 1e-8 of 1 or -1 counts as a cylinder, which takes in tapers below about
    // 1.4e-4 rad.
    return std::fabs(cosine - 1.0) >= 1e-8 && std::fabs(cosine + 1.0) >= 1e-8;
}

// Across the line in the plane through the line and normal to n, away from
// the face's curve ends: those farthest from the line decide.
bool away_from_curve_ends(const GeSurface& face, const GePoint4& m, const GeVector3& d, const GeVector3& n,
                          GeVector3& w)
{
    const GeVector3 across = n.Cross(d).Normalized();
    const GePointArray ends = face.GetCurveEndPoints(true, 0.01);
    double farthest = 0.0;
    for (int i = 0; i < ends.GetSize(); ++i) {
        const double along = ends[i].Subtract(m).Dot(across);
        // The sign is kept with the largest magnitude, because it tells on which side of the line
        // the face lies. For offsets of -1 and 6 the result is 6, and w then points against
        // across. Negating n flips both across and the sign, so w stays the same.
        if (std::fabs(along) > std::fabs(farthest))
            farthest = along;
    }
    // With every end on the line neither side can be preferred.
    if (std::fabs(farthest) < same_point)
        return false;
    w = farthest > 0.0 ? across.Negated() : across;
    return true;
}

}  // namespace

bool wants_auxiliary_plane(const GeSurface& face)
{
    return dynamic_cast<const GeSplineSurface*>(&face) != nullptr || is_cone_not_cylinder(face);
}

bool build_auxiliary_plane(const GeSurface& face, int measure_side, const GePoint4& reference_start,
                           const GePoint4& reference_end, const GePoint4* start_point, double thickness,
                           AuxiliaryPlane& aux)
{
    GePoint4 p0 = reference_start;
    GePoint4 p1 = reference_end;
    bool ruling_used = false;
    if (p0.AsVector().IsEqual(p1, same_point)) {
        ruling_used =
            start_point != nullptr ? face.GetRulingThroughPoint(*start_point, p0, p1) : face.GetRuling(true, p0, p1);
        if (!ruling_used)
            return false;
    }
    const GeVector3 segment = p1.Subtract(p0);
    const double length = segment.Length();
    // Also catches a ruling without length, before the division by length below.
    if (length < same_point)
        return false;
    const GeVector3 d = segment.Scaled(1.0 / length);
    const GePoint4 m = p0.AddVector(segment.Scaled(0.5));
    GeVector3 n;
    if (!face.GetNormalAt(m, n, false))
        return false;
    const bool spline = dynamic_cast<const GeSplineSurface*>(&face) != nullptr;
    if ((spline && measure_side == 1) || (!spline && measure_side == 2))
        n = n.Negated();
    GeVector3 w;
    // The curve ends are consulted only when the face itself gives no cross direction.
    if (!face.GetCrossDirection(p0, p1, w) && !away_from_curve_ends(face, m, d, n, w))
        return false;

    // The pentagon runs round the plane's normal; its base is the line.
    const GePoint4 far_mid = m.AddVector(w.Scaled(length / 4.0));
    GePoint4 corners[5];
    // Both branches run counter-clockwise about n: when d x w is n the base goes from p0 to p1,
    // otherwise from p1 to p0. The height is length/8 at p0 and length/4 at the middle and at p1,
    // whichever branch is taken. With length 8, p0 at the origin, d along x and w along y, the
    // corners are (0,0), (8,0), (8,2), (4,2), (0,1).
    if (d.Cross(w).IsEqual(n, same_direction)) {
        corners[0] = p0;
        corners[1] = p1;
        corners[2] = p1.AddVector(w.Scaled(length / 4.0));
        corners[3] = far_mid;
        corners[4] = p0.AddVector(w.Scaled(length / 8.0));
    } else {
        corners[0] = p1;
        corners[1] = p0;
        corners[2] = p0.AddVector(w.Scaled(length / 8.0));
        corners[3] = far_mid;
        corners[4] = p1.AddVector(w.Scaled(length / 4.0));
    }
    auto plane = std::make_unique<GePlaneSurface>();
    plane->SetNormal(n);
    plane->m_state = state_auxiliary_plane;
    // A rectangle of length/2 by length/4 plus a trapezoid of the same width with heights length/4
    // and length/8: 4/32 + 3/32 of the squared length. The shortest side is the one at p0,
    // length/8.
    plane->SetFaceArea(7.0 * length * length / 32.0);
    plane->SetShortestCurveLength(length / 8.0);
    auto loop = std::make_unique<GeBoundedCurve>();
    GePointArray vertices;
    for (int i = 0; i < 5; ++i) {
        auto side = std::make_unique<GeLine>(corners[i], corners[(i + 1) % 5]);
        side->SetSourcePoints(corners[i], corners[(i + 1) % 5]);
        loop->AddCurve(std::move(side));
        vertices.Add(corners[i]);
    }
    plane->AddLoop(std::move(loop));
    GePointArray flat_points;
    std::unique_ptr<GePlaneSurface> flat = plane->Unfold(vertices, flat_points, thickness);
    // Corners and flat images are paired by index, so a differing count makes the result unusable.
    if (flat == nullptr || flat_points.GetSize() != vertices.GetSize())
        return false;
    aux.plane = std::move(plane);
    aux.vertices = std::move(vertices);
    aux.flat = std::move(flat);
    aux.flat_points = std::move(flat_points);
    aux.line_start = p0;
    aux.line_end = p1;
    aux.ruling_used = ruling_used;
    return true;
}
