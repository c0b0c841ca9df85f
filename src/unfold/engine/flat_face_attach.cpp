/*
 * Lays a developed face beside its already placed neighbour along the edge they share. The four
 * connection points are looked up in the 3D point lists and read off the flat lists by the same
 * index, which gives both copies of the edge in the flat. The face is moved onto the neighbour's
 * edge, mirrored if both bodies then lie on one side, and optionally slid along the edge. Every
 * check comes before the first move, so a false return leaves the face where it was.
 */
#include "unfold/engine/flat_face_attach.h"

#include <cmath>
#include <numbers>

#include "platform/services/string_table.h"
#include "unfold/engine/unfold_string_ids.h"
#include "unfold/engine/widened_point_search.h"

namespace {

constexpr int mark_attached_edge = 1002;

// The face's edge ends while they move with it.
struct EdgeEnds {
    GePoint4 q;  // image of c0
    GePoint4 u;  // image of c1
};

// Moves everything that belongs to the face by one matrix, the edge ends included, because the
// mirror line, the slide and the recorded connection line are all taken from their current
// positions.
void move_face(AttachedFace& face, EdgeEnds& ends, const GeMatrix4& m, bool flatten_face)
{
    face.flat->Transform(m, flatten_face);
    face.flat_points->Transform(m, flatten_face);
    face.reference_line->Transform(m, true);
    ends.q = ends.q.Transform(m);
    ends.u = ends.u.Transform(m);
    *face.developed_direction = face.developed_direction->TransformDirection(m);
}

void record_connection_line(AttachedFace& face, const EdgeEnds& ends)
{
    face.flat->SetReferenceDirection(ends.q, ends.u.Subtract(ends.q).Normalized());
}

bool flat_point_of(const GePointArray& points_3d, const GePointArray& flat_points, const GeSurface& owner,
                   const GePoint4& p, double tol, GePoint4& flat)
{
    const WidenedPointMatch match = find_point_widened(points_3d, p, owner, tol);
    // A point found more than once, or one without a flat image at its index, counts as not found.
    if (!match.IsUnique() || match.index >= flat_points.GetSize())
        return false;
    flat = flat_points[match.index];
    return true;
}

// The inward direction of the current face at its copy of the edge.
GeVector3 current_inward(const AttachedFace& face, const GeCurve* curve)
{
    GeVector3 inward;
    face.flat->GetInwardDirection(curve, inward);
    return inward;
}

// The slide along the edge that makes the flat offsets of the edge ends
// equal their 3D offsets d2, d3 (zero when no candidate fits).
double slide_distance(const EdgeEnds& ends, const GePoint4& f, const GePoint4& am, double d2, double d3,
                      bool& same_order)
{
    const GePoint4& q = ends.q;
    const GePoint4& u = ends.u;
    // Pairs the ends by the smaller sum of distances; a and b are then the present offsets of f
    // and am from their partners.
    same_order = u.DistanceTo(am) + q.DistanceTo(f) < q.DistanceTo(am) + u.DistanceTo(f);
    const double a = same_order ? q.DistanceTo(f) : u.DistanceTo(f);
    const double b = same_order ? u.DistanceTo(am) : q.DistanceTo(am);
    auto fits_plus = [&](double x) {
        return std::fabs(std::fabs(x + a) - d2) < 0.001 && std::fabs(std::fabs(x + b) - d3) < 0.001;
    };
    auto fits_minus = [&](double x) {
        return std::fabs(std::fabs(a - x) - d2) < 0.001 && std::fabs(std::fabs(b - x) - d3) < 0.001;
    };
    // Candidates are the lengths that bring one end to its 3D offset, and one is accepted only if
    // the other end fits as well. Face edge 10, neighbour edge 6 and u on am give a = 4, b = 0;
    // for d2 = 1, d3 = 3 the candidate e1 = 3 fails with plus (7 against 1) but fits with minus (1
    // and 3), so s = -3.
    const double e1 = std::fabs(d2 - a);
    const double e2 = std::fabs(d3 - b);
    const double e3 = std::fabs(d2 + a);
    const double e4 = std::fabs(d3 + b);
    double s = 0.0;
    if (fits_plus(e1))
        s = e1;
    else if (fits_minus(e1))
        s = -e1;
    else if (fits_plus(e2))
        s = e2;
    else if (fits_minus(e2))
        s = -e2;
    // The sums win over the differences when one of them fits.
    if (fits_plus(e3))
        s = e3;
    else if (fits_minus(e3))
        s = -e3;
    else if (fits_plus(e4))
        s = e4;
    else if (fits_minus(e4))
        s = -e4;
    return s;
}

}  // namespace

GeMatrix4 reflection_across_line(const GePoint4& p, const GeVector3& d)
{
    // The upper left block is 2uu' - 1, the reflection across a line through the origin with
    // direction u. For d along x and p = (0, 3) it negates y, and the shift below becomes (0, 6),
    // so (2, 5) goes to (2, 1).
    const GeVector3 u = GeVector3(d.x, d.y, 0.0).Normalized();
    GeMatrix4 m;
    m.m[0][0] = 2.0 * u.x * u.x - 1.0;
    m.m[0][1] = 2.0 * u.x * u.y;
    m.m[1][0] = 2.0 * u.y * u.x;
    m.m[1][1] = 2.0 * u.y * u.y - 1.0;
    // The line's points stay where they are.
    const GePoint4 image = GePoint4(p.x, p.y, 0.0).Transform(m);
    m.m[3][0] = p.x - image.x;
    m.m[3][1] = p.y - image.y;
    return m;
}

bool attach_flat_face(AttachedFace& face, const AttachTarget& target, const GePointArray& connection_points,
                      bool slide_along_edge, double connection_tolerance, std::string& error)
{
    auto fail = [&error] {
        error = services::load_string(unfold_string_ids::curve_to_attach_missing);
        return false;
    };
    if (connection_points.GetSize() < 4)
        return fail();
    const GePoint4 c0 = connection_points[0];
    const GePoint4 c1 = connection_points[1];
    const GePoint4 c2 = connection_points[2];
    const GePoint4 c3 = connection_points[3];
    double d2 = c1.DistanceTo(c2);
    double d3 = c0.DistanceTo(c3);
    // The shorter pairing tells which ends belong together: d2 is the offset at c2 and d3 the one
    // at c3, whichever way round the edges run.
    if (c1.DistanceTo(c3) + c0.DistanceTo(c2) < c0.DistanceTo(c3) + c1.DistanceTo(c2)) {
        d2 = c0.DistanceTo(c2);
        d3 = c1.DistanceTo(c3);
    }

    // A point matched twice would place the face on a guess; refuse instead.
    GePoint4 f, am;
    EdgeEnds ends;
    if (!flat_point_of(*target.points_3d, *target.flat_points, *target.source, c2, connection_tolerance, f) ||
        !flat_point_of(*target.points_3d, *target.flat_points, *target.source, c3, connection_tolerance, am) ||
        !flat_point_of(*face.points_3d, *face.flat_points, *face.source, c0, connection_tolerance, ends.q) ||
        !flat_point_of(*face.points_3d, *face.flat_points, *face.source, c1, connection_tolerance, ends.u))
        return fail();

    GeCurve* current_curve = face.flat->FindCurveByEnds(ends.q, ends.u);
    GeCurve* neighbour_curve = target.flat->FindCurveByEnds(f, am);
    GeVector3 neighbour_inward;
    if (current_curve == nullptr || neighbour_curve == nullptr ||
        !target.flat->GetInwardDirection(neighbour_curve, neighbour_inward))
        return fail();

    GeMatrix4 from_face, to_neighbour, from_face_inverse;
    // Each frame has its origin at an edge end, one axis along the edge and one across it. The
    // neighbour's inward direction is negated so that the face comes to lie on the other side of
    // the edge. Going through the inverse of the first frame and then the second takes u to am and
    // turns q towards f.
    if (!from_face.SetCoordinateSystem(ends.u, ends.q.Subtract(ends.u).Normalized(),
                                       current_inward(face, current_curve).Normalized()) ||
        !to_neighbour.SetCoordinateSystem(am, f.Subtract(am).Normalized(), neighbour_inward.Normalized().Negated()) ||
        !from_face.Inverse(from_face_inverse))
        return fail();
    // Only this move passes the flatten flag for the face and its points; the mirror and the slide
    // work on a face already laid flat.
    move_face(face, ends, from_face_inverse.Multiply(to_neighbour), true);
    record_connection_line(face, ends);

    // Both faces on one side of the edge: mirror the face across it.
    if (neighbour_inward.GetAngle(current_inward(face, current_curve), 1e-8) < std::numbers::pi / 2.0) {
        // The mirror line runs through both edge ends, so they stay put and the connection line
        // just recorded still holds. A reflection reverses the sense of the loops, hence the
        // reordering.
        move_face(face, ends, reflection_across_line(ends.q, ends.q.Subtract(ends.u)), false);
        face.flat->ReOrderLoops();
    }

    if (slide_along_edge) {
        bool same_order = true;
        const double s = slide_distance(ends, f, am, d2, d3, same_order);
        const GeVector3 dir = ends.q.Subtract(ends.u).Normalized();
        GeMatrix4 slide;
        slide.SetTranslation(dir.Scaled(s));
        const GePoint4 moved = (same_order ? ends.q : ends.u).Transform(slide);
        // Checks the end that belongs to f: if the slide misses its 3D offset by 0.01 or more, the
        // opposite direction is taken.
        if (std::fabs(moved.DistanceTo(f) - d2) >= 0.01)
            slide.SetTranslation(dir.Scaled(-s));
        move_face(face, ends, slide, false);
        // The slide has moved the edge ends, so the line recorded earlier is out of date.
        record_connection_line(face, ends);
    } else {
        // Without a slide the neighbour's copy of the edge is marked as attached and the face's
        // own copy is switched off. Both pointers were found before the moves, so Transform and
        // ReOrderLoops must keep the curve objects alive.
        neighbour_curve->SetMark(mark_attached_edge);
        current_curve->SetActive(false);
    }
    return true;
}
