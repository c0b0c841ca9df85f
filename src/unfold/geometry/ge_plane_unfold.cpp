// Laying a plane face flat: one rigid motion takes the face's first
// boundary point to the origin and its normal (opposite when flipped) to +z;
// every loop curve, the bend lines and the caller's extra points move with it.

#include <cmath>
#include <string>

#include "unfold/geometry/ge_circle.h"
#include "unfold/geometry/ge_ellipse.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_plane_surface.h"
#include "unfold/geometry/ge_spline_curve.h"

namespace {

// Builds the flat copy of a plane face in two passes over its loops. The first pass finds the
// point that goes to the origin and the shortest chord, so the motion is settled before any curve
// is mapped; the second has flat_curve make a new curve for each one. A single FlatMap serves the
// curves, the bend lines and the extra points, which keeps them in register. The source face is
// only read, and one curve that cannot be converted ends the work with null.
const GeVector3 z_axis(0.0, 0.0, 1.0);

// The rotation taking n to +z: rows u, v, n (u = z x n) inverted, so that a
// row point p maps to (p.u, p.v, p.n).
GeMatrix4 rotation_to_xy(const GeVector3& n)
{
    // n must have unit length, since it enters the matrix unscaled. For n = (1, 0, 0), u is (0, 1,
    // 0) and v is (0, 0, 1), so the point (5, 2, 3) lands at (2, 3, 5): its height along n becomes
    // z.
    GeMatrix4 r;
    if (n.IsEqual(z_axis, 1e-7))
        return r;
    GeVector3 u = z_axis.Cross(n);
    // Close to -z the cross product has almost no length and cannot be normalised into a usable u.
    if (u.Length() < 1e-8) {
        // n is -z: a half turn about y.
        r.m[0][0] = -1.0;
        r.m[2][2] = -1.0;
    } else {
        u = u.Normalized();
        const GeVector3 v = n.Cross(u);
        const GeVector3 rows[3] = {u, v, n};
        for (int i = 0; i < 3; ++i) {
            r.m[i][0] = rows[i].x;
            r.m[i][1] = rows[i].y;
            r.m[i][2] = rows[i].z;
        }
    }
    GeMatrix4 inverse;
    return r.Inverse(inverse) ? inverse : GeMatrix4();
}

// The point by which a curve is placed at the origin; false for classes
// that carry none.
bool reference_point(const GeCurve& c, GePoint4& p)
{
    if (const auto* line = dynamic_cast<const GeLine*>(&c)) {
        p = line->GetStart();
        return true;
    }
    if (const auto* spline = dynamic_cast<const GeSplineCurve*>(&c))
        return spline->GetStartPoint(p);
    // A circular curve, like an ellipse below, gives its centre, so the flat origin need not lie
    // on the outline.
    if (const auto* circular = dynamic_cast<const GeCircularCurve*>(&c)) {
        p = circular->GetCentre();
        return true;
    }
    if (const auto* ellipse = dynamic_cast<const GeEllipse*>(&c)) {
        p = ellipse->GetCentre();
        return true;
    }
    return false;
}

struct FlatMap {
    GeMatrix4 translate;
    GeMatrix4 rotate;

    // Points are rows, so the translation acts first and the rotation turns about the new origin;
    // in the other order the reference point would generally miss the origin.
    GePoint4 Map(const GePoint4& p) const { return p.Transform(translate).Transform(rotate); }
    // Points in the face's plane already come out with z near 0, and clearing it removes the
    // rounding.
    GePoint4 MapFlat(const GePoint4& p) const
    {
        GePoint4 q = Map(p);
        q.z = 0.0;
        return q;
    }
};

// The curve in the flat; null for a class that cannot be laid flat.
std::unique_ptr<GeCurve> flat_curve(const GeCurve& c, const FlatMap& map, const GeVector3& n)
{
    if (const auto* line = dynamic_cast<const GeLine*>(&c))
        return std::make_unique<GeLine>(map.MapFlat(line->GetStart()), map.MapFlat(line->GetEnd()));
    if (const auto* spline = dynamic_cast<const GeSplineCurve*>(&c)) {
        auto copy = spline->CloneDetached();
        // The product must translate before it rotates, as Map does, or splines would part from
        // the neighbouring lines and arcs.
        copy->Transform(map.translate.Multiply(map.rotate), false);
        copy->FlattenZ();
        return copy;
    }
    if (const auto* circle = dynamic_cast<const GeCircle*>(&c))
        return std::make_unique<GeCircle>(map.MapFlat(circle->GetCentre()), circle->GetRadius(), z_axis);
    if (const auto* arc = dynamic_cast<const GeArc*>(&c)) {
        GePoint4 s, e;
        arc->GetStartPoint(s);
        arc->GetEndPoint(e);
        GeVector3 arc_normal;
        arc->GetNormal(arc_normal);
        auto flat = std::make_unique<GeArc>(map.MapFlat(arc->GetCentre()), arc->GetRadius(), z_axis, 0.0, 0.0);
        // An arc turning against the face normal runs the other way round +z.
        const bool same_sense = arc_normal.IsEqual(n, 1e-7);
        // Run clockwise from s to e, an arc covers the same points as counter-clockwise from e to
        // s, so the ends change places and the flat arc starts where the source ended.
        flat->SetStartAngleFromPoint(map.MapFlat(same_sense ? s : e));
        flat->SetEndAngleFromPoint(map.MapFlat(same_sense ? e : s));
        return flat;
    }
    if (const auto* ellipse = dynamic_cast<const GeEllipse*>(&c)) {
        GePoint4 s, e;
        ellipse->GetStartPoint(s);
        ellipse->GetEndPoint(e);
        GeVector3 major, ellipse_normal;
        ellipse->GetMajorAxis(major);
        ellipse->GetNormal(ellipse_normal);
        // The major axis is a direction, so it is rotated but not translated.
        GePoint4 flat_major = major.ToPoint().Transform(map.rotate);
        flat_major.z = 0.0;
        const bool same_sense = ellipse_normal.IsEqual(n, 1e-7);
        const GeVector3 axis = same_sense ? flat_major.AsVector() : flat_major.AsVector().Negated();
        auto flat =
            std::make_unique<GeEllipse>(map.MapFlat(ellipse->GetCentre()), axis, z_axis, ellipse->GetStartParameter(),
                                        ellipse->GetEndParameter(), ellipse->GetRadiusRatio());
        // The parameters passed to the constructor belong to the source's axis and sense, so both
        // are set again from the mapped ends.
        flat->SetStartParameterFromPoint(map.MapFlat(same_sense ? s : e));
        flat->SetEndParameterFromPoint(map.MapFlat(same_sense ? e : s));
        return flat;
    }
    return nullptr;
}

std::string face_name(const GeSurface& s) { return "face " + std::to_string(s.m_id); }

}  // namespace

std::unique_ptr<GePlaneSurface> GePlaneSurface::Unfold(const GePointArray& extra_points, GePointArray& mapped_points,
                                                       double thickness, std::string* error) const
{
    // The sense of arcs and ellipses is judged against this n, not against normal_, so a flipped
    // face keeps its curves consistent with the side that faces up.
    const GeVector3 n = IsFlipped() ? normal_.Negated() : normal_;
    FlatMap map;
    map.rotate = rotation_to_xy(n);
    bool placed = false;
    double shortest = 1e16;
    for (int l = 0; l < GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = GetLoop(l);
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            GePoint4 p, s, e;
            if (c == nullptr)
                continue;
            if (!placed && reference_point(*c, p)) {
                map.translate.SetTranslation(p.AsVector().Negated());
                placed = true;
            }
            if (c->GetStartPoint(s) && c->GetEndPoint(e)) {
                const double d = s.DistanceTo(e);
                // The length is the straight distance between the ends: a quarter arc of radius 10
                // counts as about 14.14. Closed curves, whose ends meet, are passed over, and 1e16
                // remains if nothing qualifies.
                if (d > 1e-8 && d < shortest)
                    shortest = d;
            }
        }
    }

    auto flat = std::make_unique<GePlaneSurface>();
    for (int l = 0; l < GetLoopCount(); ++l) {
        const GeBoundedCurve* loop = GetLoop(l);
        auto flat_loop = std::make_unique<GeBoundedCurve>();
        for (int i = 0; i < loop->GetCurveCount(); ++i) {
            const GeCurve* c = loop->GetCurve(i);
            std::unique_ptr<GeCurve> flat_c = c != nullptr ? flat_curve(*c, map, n) : nullptr;
            if (flat_c == nullptr) {
                // A boundary piece left out would leave the flat face open.
                if (error != nullptr)
                    *error = face_name(*this) + ": a " + (c ? c->GetClassName() : "missing curve") + " in loop " +
                             std::to_string(l) + " cannot be laid flat";
                return nullptr;
            }
            flat_loop->AddCurve(std::move(flat_c));
        }
        flat->AddLoop(std::move(flat_loop));
    }

    GePointArray starts, ends;
    std::vector<double> angles;
    std::vector<unsigned char> first_flags, second_flags, marks;
    // The arrays are parallel by index; if one is unavailable, or the marks do not match the
    // starts in number, the flat face gets no bend lines.
    if (GetBendLines(starts, ends, angles, first_flags) && GetBendLineFlags(second_flags) && GetBendLineMarks(marks) &&
        static_cast<int>(marks.size()) == starts.GetSize()) {
        // The bend-line extension of the Unfolder options is not offered
        // (it reads as zero).
        const double extension = 0.0;
        // Created at the first marked line, so with none marked it stays null and
        // HasBendingInformation answers false.
        std::unique_ptr<GeBendingInformation> info;
        for (int i = 0; i < starts.GetSize(); ++i) {
            if (marks[static_cast<std::size_t>(i)] == 0)
                continue;
            if (info == nullptr)
                info = std::make_unique<GeBendingInformation>();
            GePoint4 a = map.MapFlat(starts[i]);
            GePoint4 b = map.MapFlat(ends[i]);
            const GeVector3 d = b.Subtract(a).Normalized();
            a = a.AddVector(d.Scaled(-extension));
            b = b.AddVector(d.Scaled(extension));
            info->AddExtraLine(std::make_unique<GeLine>(a, b), angles[static_cast<std::size_t>(i)], thickness, 1.0,
                               first_flags[static_cast<std::size_t>(i)]);
        }
        flat->SetBendingInformation(std::move(info));
    }

    // The two arrays must be distinct objects, because the output is cleared before the input is
    // read. Entry i belongs to extra point i. Map keeps z, so a point 3 above the face along n
    // arrives with z = 3.
    mapped_points.RemoveAll();
    for (const GePoint4& p : extra_points.Points())
        mapped_points.Add(map.Map(p));

    flat->SetNormal(z_axis);
    flat->SetColor(GeColor(0, 100, 0));
    flat->m_state = 8;
    flat->SetShortestCurveLength(shortest);
    flat->SetLooseMatch(IsLooseMatch());
    return flat;
}
