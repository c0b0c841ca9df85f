#include "unfold/spline/boundary_development.h"

#include <cmath>

#include "unfold/spline/spline_point_lists.h"
#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_line.h"

namespace {

bool same_ruling(const GePointArray& firsts, const GePointArray& seconds, int i, int j)
{
    return same_spline_point(firsts[i], firsts[j]) && same_spline_point(seconds[i], seconds[j]);
}

GeVector3 turn_about_z(const GeVector3& v, double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, 0.0};
}

GePoint4 flat_point(const GePoint4& p) { return {p.x, p.y, 0.0, 0.0}; }

// The offset cell a point is carried onto: rulings a and b with their plane.
struct OffsetCell {
    int a = 0;
    int b = 0;
    GePoint4 plane_point;
    GeVector3 normal;
};

// A cell whose two rulings coincide has no plane; at either end of the strip
// (an apex, or a sweep that repeated its first or last ruling) the nearest
// ruling that differs stands in, and the cell index moves with it.
bool prepare_offset_cell(const DevelopmentStrips& strips, int& cell, OffsetCell& c)
{
    const GePointArray& firsts = strips.offset_first;
    const GePointArray& seconds = strips.offset_second;
    const int last_ruling = firsts.GetSize() - 1;
    if (cell < 0 || cell >= last_ruling || seconds.GetSize() != firsts.GetSize())
        return false;
    c.a = cell;
    c.b = cell + 1;
    if (same_ruling(firsts, seconds, c.a, c.b)) {
        if (cell == 0) {
            int j = 1;
            while (j <= last_ruling && same_ruling(firsts, seconds, 0, j))
                ++j;
            if (j > last_ruling)
                return false;
            c.a = j - 1;
            c.b = j;
        } else if (cell == last_ruling - 1) {
            int j = last_ruling - 1;
            while (j >= 0 && same_ruling(firsts, seconds, last_ruling, j))
                --j;
            if (j < 0)
                return false;
            c.a = j;
            c.b = j + 1;
        } else {
            return false;
        }
        cell = c.a;
    }
    GePointArray quad;
    for (const GePoint4& p : {firsts[c.a], seconds[c.a], firsts[c.b], seconds[c.b]})
        quad.Add(p);
    return get_quad_plane_normal(quad, c.plane_point, c.normal);
}

// Where the point, moved along its normal, meets the offset cell.
bool offset_point(const DevelopmentStrips& strips, const LocatedPoint& p, const OffsetCell& c,
                  const DevelopmentTolerances& tol, GePoint4& q)
{
    const GeVector3 n = make_unit_vector(p.normal);
    const double angle = n.GetAngle(c.normal, 1e-12);
    if (std::fabs(angle - ge::half_pi) >= tol.angle)
        return intersect_line_with_plane(c.plane_point, c.normal, p.point, n, q);
    // The normal lies in the cell's plane: the point must sit on one of the
    // cell's rulings, and its offset lies on the matching offset ruling.
    const GeLine along_normal(p.point, p.point.AddVector(n.Scaled(10.0)));
    for (int r : {c.a, c.b})
        if (is_point_on_line_fixed_tolerance(true, strips.surface_first[r], strips.surface_second[r], p.point))
            return GeLine(strips.offset_first[r], strips.offset_second[r]).GetIntersection(along_normal, q);
    return false;
}

// Unit direction of ruling i; a zero-length first ruling of an open strip
// (an apex) borrows the direction of the next.
bool ruling_direction(const GePointArray& firsts, const GePointArray& seconds, int i, bool closed, GeVector3& r)
{
    int k = i;
    if (same_spline_point(firsts[i], seconds[i])) {
        if (i != 0 || closed || firsts.GetSize() < 2)
            return false;
        k = 1;
    }
    r = make_unit_vector(seconds[k].Subtract(firsts[k]));
    return r.Length() > 0.5;
}

// Whether the flat cell turns the same way as the offset cell seen against
// its normal: +1 or -1, taken from the corner of the next ruling that lies
// farthest off the first ruling.
double flat_turn_sense(const DevelopmentStrips& strips, const OffsetCell& c, const GeVector3& r, const GeVector3& f)
{
    const GePoint4& O = strips.offset_first[c.a];
    const GePoint4& F = strips.flat_first[c.a];
    double best = 0.0, sense = 1.0;
    const GePoint4* corners[2][2] = {{&strips.offset_first[c.b], &strips.flat_first[c.b]},
                                     {&strips.offset_second[c.b], &strips.flat_second[c.b]}};
    for (const auto& corner : corners) {
        const GeVector3 v = corner[0]->Subtract(O);
        const double s3 = r.Cross(v).Dot(c.normal.Negated());
        const double s2 = f.Cross(corner[1]->Subtract(F)).z;
        if (std::fabs(s3) > best) {
            best = std::fabs(s3);
            sense = (s3 > 0.0) == (s2 > 0.0) ? 1.0 : -1.0;
        }
    }
    return sense;
}

bool on_seam(const DevelopmentStrips& strips, const GePoint4& p, double tol)
{
    return is_point_on_line(true, strips.surface_first[0], strips.surface_second[0], p, tol);
}

// The rigid motion of the plane that lays flat ruling 0 onto the last flat
// ruling of a closed strip (and back when inverse is set).
GePoint4 across_seam(const DevelopmentStrips& strips, const GePoint4& p, bool inverse)
{
    const int m = strips.flat_first.GetSize() - 1;
    const GePoint4& F0 = strips.flat_first[0];
    const GePoint4& Fm = strips.flat_first[m];
    const GeVector3 f0 = make_unit_vector(strips.flat_second[0].Subtract(F0));
    const GeVector3 fm = make_unit_vector(strips.flat_second[m].Subtract(Fm));
    const double a = std::atan2(f0.Cross(fm).z, f0.Dot(fm));
    const GePoint4& from = inverse ? Fm : F0;
    const GePoint4& to = inverse ? F0 : Fm;
    return flat_point(to.AddVector(turn_about_z(p.Subtract(from), inverse ? -a : a)));
}

// Whether the piece between two points of a closed strip runs across its
// cut. A chord of a boundary curve may span several cells, so the ends of a
// piece across the cut need not lie in the end cells: the piece crosses when
// its ends lie nearer each other with the lower one carried across the seam
// than as they lie in the strip.
bool crosses_cut(const DevelopmentStrips& strips, const LocatedPoint& s, const LocatedPoint& e, const GePoint4& s_image,
                 const GePoint4& e_image)
{
    if (s.cell == e.cell)
        return false;
    const bool s_lower = s.cell < e.cell;
    const GePoint4 carried = across_seam(strips, s_lower ? s_image : e_image, false);
    return carried.DistanceTo(s_lower ? e_image : s_image) < s_image.DistanceTo(e_image);
}

void assign_images(ConnectionImages& connections, const GePoint4& s, const GePoint4& s_image, const GePoint4& e,
                   const GePoint4& e_image)
{
    if (connections.sources.GetSize() != connections.images.GetSize())
        return;
    assign_point_if_unassigned(connections.sources, connections.images, s, s_image);
    assign_point_if_unassigned(connections.sources, connections.images, e, e_image);
}

}  // namespace

bool carry_point_into_flat_strip(const DevelopmentStrips& strips, LocatedPoint& point, const DevelopmentTolerances& tol,
                                 GePoint4& image)
{
    const int count = strips.offset_first.GetSize();
    if (strips.surface_first.GetSize() != count || strips.surface_second.GetSize() != count ||
        strips.flat_first.GetSize() != count || strips.flat_second.GetSize() != count)
        return false;
    OffsetCell cell;
    if (!prepare_offset_cell(strips, point.cell, cell))
        return false;
    const int i = cell.a;
    GeVector3 r, f;
    if (!ruling_direction(strips.offset_first, strips.offset_second, i, strips.closed, r))
        return false;
    const GePoint4& F = strips.flat_first[i];
    if (same_spline_point(F, strips.flat_second[i])) {
        if (i != 0 || strips.closed)
            return false;
        f = GeVector3(1, 0, 0);
    } else {
        f = make_unit_vector(strips.flat_second[i].Subtract(F));
    }
    // A point at the ruling's first end needs no offset: whatever its normal,
    // it lands on the flat ruling's first end.
    if (point.point.DistanceTo(strips.surface_first[i]) < tol.distance) {
        image = flat_point(F);
        return true;
    }
    GePoint4 q;
    if (!offset_point(strips, point, cell, tol, q))
        return false;
    const GePoint4& O = strips.offset_first[i];
    const double d = q.DistanceTo(O);
    if (d < tol.distance) {
        image = flat_point(F);
        return true;
    }
    const double a = get_angle_about_normal(r, cell.normal.Negated(), make_unit_vector(q.Subtract(O)), tol.angle);
    const double sense = flat_turn_sense(strips, cell, r, f);
    image = flat_point(F.AddVector(make_unit_vector(turn_about_z(f, sense * a)).Scaled(d)));
    return true;
}

bool develop_boundary_segment(LocatedPoint& s, LocatedPoint& e, const DevelopmentStrips& strips,
                              const DevelopmentTolerances& tol, bool record_seam_connections,
                              ConnectionImages& connections, SeamPieces& seam, GePointArray& flat, bool& crossed_seam)
{
    flat.RemoveAll();
    crossed_seam = false;
    if (s.cell < 0 || e.cell < 0)
        return false;
    const int last_cell = strips.offset_first.GetSize() - 2;
    const bool s_on_seam = strips.closed && on_seam(strips, s.point, tol.seam);
    const bool e_on_seam = strips.closed && on_seam(strips, e.point, tol.seam);
    GePoint4 s_image, e_image;

    if (s_on_seam && e_on_seam) {
        s.cell = e.cell = 0;
        if (!carry_point_into_flat_strip(strips, s, tol, s_image) ||
            !carry_point_into_flat_strip(strips, e, tol, e_image))
            return false;
        const bool s_nearer =
            s.point.DistanceTo(strips.surface_first[0]) <= e.point.DistanceTo(strips.surface_first[0]);
        seam.along_near.Add(s_nearer ? s_image : e_image);
        seam.along_far.Add(s_nearer ? e_image : s_image);
        seam.along_near_source.Add(s_nearer ? s.point : e.point);
        seam.along_far_source.Add(s_nearer ? e.point : s.point);
        if (record_seam_connections)
            assign_images(connections, s.point, s_image, e.point, e_image);
        return true;
    }

    if (s_on_seam || e_on_seam) {
        // The seam end is imaged on the side its piece comes from: a chord of
        // a boundary curve may span several cells, so the side is the half
        // of the strip the other end lies in.
        LocatedPoint& seam_end = s_on_seam ? s : e;
        const LocatedPoint& other = s_on_seam ? e : s;
        const bool last_side = last_cell > 0 && 2 * other.cell > last_cell;
        seam_end.cell = last_side ? last_cell : 0;
        if (!carry_point_into_flat_strip(strips, s, tol, s_image) ||
            !carry_point_into_flat_strip(strips, e, tol, e_image))
            return false;
        flat.Add(s_image);
        flat.Add(e_image);
        (last_side ? seam.last_side_seam : seam.first_side_seam).Add(s_on_seam ? s_image : e_image);
        (last_side ? seam.last_side_other : seam.first_side_other).Add(s_on_seam ? e_image : s_image);
        assign_images(connections, s.point, s_image, e.point, e_image);
        return true;
    }

    if (!carry_point_into_flat_strip(strips, s, tol, s_image) || !carry_point_into_flat_strip(strips, e, tol, e_image))
        return false;
    if (!strips.closed || last_cell <= 0 || !crosses_cut(strips, s, e, s_image, e_image)) {
        flat.Add(s_image);
        flat.Add(e_image);
        assign_images(connections, s.point, s_image, e.point, e_image);
        return true;
    }

    // The piece crosses the seam: its end on the first ruling's side is
    // carried over to the last ruling's side, where the piece meets the last
    // flat ruling; that crossing has a twin on the first flat ruling.
    const bool s_first_side = s.cell < e.cell;
    const GePoint4& first_side_image = s_first_side ? s_image : e_image;
    const GePoint4& last_side_image = s_first_side ? e_image : s_image;
    const int m = strips.flat_first.GetSize() - 1;
    GePoint4 crossing_last;
    if (!GeLine(across_seam(strips, first_side_image, false), last_side_image)
             .GetIntersection(GeLine(strips.flat_first[m], strips.flat_second[m]), crossing_last))
        return false;
    crossing_last = flat_point(crossing_last);
    const GePoint4 crossing_first = across_seam(strips, crossing_last, true);
    flat.Add(s_image);
    flat.Add(s_first_side ? crossing_first : crossing_last);
    flat.Add(s_first_side ? crossing_last : crossing_first);
    flat.Add(e_image);
    seam.first_side_seam.Add(crossing_first);
    seam.first_side_other.Add(first_side_image);
    seam.last_side_seam.Add(crossing_last);
    seam.last_side_other.Add(last_side_image);
    assign_images(connections, s.point, s_image, e.point, e_image);
    crossed_seam = true;
    return true;
}

bool develop_bend_line(LocatedPoint first, LocatedPoint second, const DevelopmentStrips& strips,
                       const DevelopmentTolerances& tol, GePoint4& flat_first, GePoint4& flat_second)
{
    if (first.cell < 0 || second.cell < 0)
        return false;
    if (strips.closed && strips.surface_first.GetSize() > 1) {
        for (int r : {0, strips.surface_first.GetSize() - 1}) {
            const GePoint4& a = strips.surface_first[r];
            const GePoint4& b = strips.surface_second[r];
            if (is_point_on_line(true, a, b, first.point, tol.distance) &&
                is_point_on_line(true, a, b, second.point, tol.distance))
                return false;
        }
    }
    GePoint4 a, b;
    if (!carry_point_into_flat_strip(strips, first, tol, a) || !carry_point_into_flat_strip(strips, second, tol, b))
        return false;
    flat_first = a;
    flat_second = b;
    return true;
}
