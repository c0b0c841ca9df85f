/*
 * Builds a substitute pair of rulings around a face from the chords and widths of its two u
 * boundaries. Each boundary is read into a Boundary record, then measured against the line through
 * the other boundary's start to find its farthest point and the outward direction. The rulings are
 * placed from those values and written as consecutive point pairs, with a second list moved along
 * the corner normals. Both boundaries must be read before either is measured, since each
 * measurement needs the other's start point.
 */
#include "unfold/spline/enclosing_strip.h"

#include <cmath>

#include "unfold/spline/spline_tolerances.h"
#include "unfold/construction/vector_helpers.h"
#include "unfold/geometry/ge_constants.h"
#include "unfold/geometry/ge_spline_surface.h"

namespace {

// One u boundary of the face: its ends, their normals, its chord and its
// points.
struct Boundary {
    GePoint4 start, end;
    GeVector3 start_normal, end_normal;
    GeVector3 chord;
    // Straight distance between the two ends, not the length along the curve; it becomes the
    // length of the ruling built for this boundary.
    double length = 0.0;
    GePointArray points;
};

bool read_boundary(GeSplineSurface& surface, double u, const GeSplineSurface::ParameterBox& box,
                   const EnclosingStripSettings& settings, Boundary& b)
{
    b.start = surface.EvaluatePosition(u, box.v_start);
    b.end = surface.EvaluatePosition(u, box.v_end);
    // Coinciding ends are refused before the chord is normalised, since they give it no direction.
    if (same_spline_point(b.start, b.end) ||
        !surface.GetNormalAtPoint(b.start, b.start_normal, settings.search_limit) ||
        !surface.GetNormalAtPoint(b.end, b.end_normal, settings.search_limit))
        return false;
    b.chord = make_unit_vector(b.end.Subtract(b.start));
    b.length = b.end.DistanceTo(b.start);
    return surface.GetIsoLineThroughPoint(b.start, false, true, settings.angle_tolerance, b.points,
                                          settings.search_limit);
}

// The farthest point of the boundary from the line through other_point
// along the boundary's own chord, on the boundary's side of that line, and
// that width. Points past the line are passed over.
void farthest_from_line(const Boundary& b, const GePoint4& other_point, double& width, GePoint4& farthest,
                        GeVector3& outwards)
{
    const GePoint4 line_end = other_point.AddVector(b.chord);
    // The perpendicular from the line to the boundary's start fixes which side counts as outwards,
    // and later points are compared with it.
    outwards = make_unit_vector(b.start.Subtract(project_point_on_line(other_point, line_end, b.start)));
    width = 0.0;
    farthest = b.start;
    for (const GePoint4& x : b.points.Points()) {
        const GePoint4 foot = project_point_on_line(other_point, line_end, x);
        const double d = x.DistanceTo(foot);
        if (d < spline_snap_tolerance) {
            width = 0.0;
            farthest = x;
        } else if (get_angle_between_vectors(make_unit_vector(x.Subtract(foot)), outwards, spline_snap_tolerance) >=
                   ge::half_pi) {
            // An angle of 90 degrees or more to outwards puts the point across the line, where its
            // distance must not count towards the width.
            continue;
        } else if (std::fabs(d - width) >= spline_snap_tolerance) {
            if (d > width) {
                width = d;
                farthest = x;
            }
        } else {
            // Among points equally far within the snap tolerance the last one wins, while width
            // keeps its value.
            farthest = x;
        }
    }
}

// The vector has to be of unit length for s to be a distance; a negative s moves the other way.
GePoint4 moved(const GePoint4& p, const GeVector3& v, double s) { return p.AddVector(v.Scaled(s)); }

}  // namespace

bool get_boundary_outline_and_offset(GeSplineSurface& surface, GePointArray& pairs, GePointArray& offset_pairs,
                                     double offset, const EnclosingStripSettings& settings)
{
    pairs.RemoveAll();
    offset_pairs.RemoveAll();
    GeSplineSurface::ParameterBox box;
    Boundary first, second;
    if (!surface.GetParameterRange(box) || !read_boundary(surface, box.u_start, box, settings, first) ||
        !read_boundary(surface, box.u_end, box, settings, second) || same_spline_point(first.start, second.start) ||
        same_spline_point(first.end, second.end))
        return false;
    double w1 = 0.0, w2 = 0.0;
    GePoint4 f1, f2;
    GeVector3 o1, o2;
    farthest_from_line(first, second.start, w1, f1, o1);
    farthest_from_line(second, first.start, w2, f2, o2);
    // The farthest point, pushed out by half the width, becomes the middle of the ruling. With a
    // width of 10 and a chord of 100, the ruling lies 5 beyond that point and its ends are 50 to
    // either side along the chord.
    const GePoint4 s1a = moved(moved(f1, o1, w1 / 2.0), first.chord, -first.length / 2.0);
    const GePoint4 s1b = moved(moved(f1, o1, w1 / 2.0), first.chord, first.length / 2.0);
    const GePoint4 s2a = moved(moved(f2, o2, w2 / 2.0), second.chord, -second.length / 2.0);
    const GePoint4 s2b = moved(moved(f2, o2, w2 / 2.0), second.chord, second.length / 2.0);
    const bool coplanar =
        std::fabs(get_signed_distance_to_plane(s1a, s1b, s2a, s2b, settings.coplanarity)) < settings.coplanarity;
    // Both lists grow together, so an index names the same ruling end in each.
    const auto add = [&](const GePoint4& p, const GeVector3& normal) {
        pairs.Add(p);
        offset_pairs.Add(moved(p, normal, offset));
    };
    add(s1a, first.start_normal);
    add(s1b, first.end_normal);
    // The diagonal shares s1a with the first ruling and s2b with the last, which leaves two flat
    // triangles instead of one twisted cell. The lists then hold six points rather than four.
    if (!coplanar) {
        add(s1a, first.start_normal);
        add(s2b, second.end_normal);
    }
    add(s2a, second.start_normal);
    add(s2b, second.end_normal);
    return true;
}
