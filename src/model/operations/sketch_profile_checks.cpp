// Reading a sketch's profile for the checks: the flange bend under it, the
// bend-line vertices and the profile arrays with dimensions applied.

#include "model/operations/sketch_profile_checks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/vector/vector_geometry.h"
#include "model/design/feature.h"
#include "model/neighbours/feature_kinds_neighbour.h"
#include "model/objects/flat_object.h"
#include "model/objects/topology_references.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/math/tolerances.h"

bool is_sketch_on_flange_bend(const SketchProfileSource* sketch)
{
    feature* flange_bend = nullptr;
    return find_sketch_flange_bend(sketch, flange_bend);
}

// Both references must lead to one and the same feature before its kind is asked for. The out
// pointer is written only just before the true return, so it is null after each false one.
bool find_sketch_flange_bend(const SketchProfileSource* sketch, feature*& flange_bend)
{
    flange_bend = nullptr;
    const flat_object* flat = sketch != nullptr ? sketch->get_FlatObject() : nullptr;
    if (flat == nullptr)
        return false;
    const VERTEX_REFERENCE origin = flat->get_OriginReference();
    const VERTEX_REFERENCE axis = flat->get_AxisDirectionReference();
    if (!origin.is_set() || !axis.is_set())
        return false;
    feature* owner = origin.get_Feature();
    if (owner == nullptr || owner != axis.get_Feature() ||
        !NeighbourSlot<FeatureKindsNeighbour>::get().is_flange_bend_feature(owner))
        return false;
    flange_bend = owner;
    return true;
}

std::optional<BendLineFrame> sketch_bend_line_frame(const SketchProfileSource* sketch)
{
    const flat_object* flat = sketch != nullptr ? sketch->get_FlatObject() : nullptr;
    if (flat == nullptr)
        return std::nullopt;
    const SPAtransf frame = flat->get_ReferenceTransf();
    // Points are carried through the transform and then subtracted, so its translation cancels out
    // of both axes; the unit vectors take out any scale.
    const SPAposition origin = SPAposition(0, 0, 0) * frame;
    return BendLineFrame{origin, SPAunit_vector(SPAposition(1, 0, 0) * frame - origin),
                         SPAunit_vector(SPAposition(0, 1, 0) * frame - origin)};
}

namespace {

bool dimension_keeps_vertex_on_line(const SketchProfileSource& sketch, int vertex, const BendLineFrame& frame)
{
    // build_sketch_profile leaves a snapped vertex at its stored position whatever its dimensions
    // say, so there is no driven position to test.
    if (sketch.has_SnapPoint(vertex))
        return true;
    const std::optional<SPAposition> driven = sketch.get_DimensionedPosition(vertex);
    if (!driven)
        return true;
    const SPAposition foot = project_point_to_line(*driven, frame.origin, frame.x);
    return distance_to_point(*driven, foot) <= SPAresabs;
}

}  // namespace

bool check_sketch_bend_line_vertices(const SketchProfileSource* sketch)
{
    if (sketch == nullptr)
        return false;
    if (!is_sketch_on_flange_bend(sketch))
        return true;
    const int n = sketch->get_VertexCount();
    if (n < 3 || sketch->get_Radius(0) != 0.0)
        return false;
    // Segment 1 leaves the bend line at vertex 1, and segment n - 1 comes back to it at vertex 0.
    // That is why the last segment is tested with vertex 0 below and the first with vertex 1.
    const bool first_leaving_is_arc = sketch->get_Radius(1) != 0.0;
    const bool last_leaving_is_arc = sketch->get_Radius(n - 1) != 0.0;
    if (!first_leaving_is_arc && !last_leaving_is_arc)
        return true;
    const std::optional<BendLineFrame> frame = sketch_bend_line_frame(sketch);
    if (!frame)
        return false;
    if (last_leaving_is_arc && !dimension_keeps_vertex_on_line(*sketch, 0, *frame))
        return false;
    return !first_leaving_is_arc || dimension_keeps_vertex_on_line(*sketch, 1, *frame);
}

// The centre lies on the perpendicular through the chord's middle, on the side of normal x chord,
// and the middle point one radius from it across the chord, which gives the short way round. With
// start (0,0), end (6,0), radius 5 and normal +z, half is 3 and apart is 4, so the centre is (3,4)
// and the middle (3,-1).
std::optional<RefittedArc> refit_arc_through_chord(const SPAposition& start, const SPAposition& end, double radius,
                                                   const SPAvector& normal)
{
    if (radius < 1e-8 || is_zero(normal))
        return std::nullopt;
    const SPAunit_vector n(normal);
    const SPAposition new_end = project_point_to_plane(end, start, n);
    const SPAvector chord = new_end - start;
    const double half = 0.5 * std::sqrt(chord % chord);
    // A chord too long by no more than the tolerance passes as a half circle; the clamp to zero
    // below then keeps the square root real. A chord of no length has no direction to build the
    // perpendicular from.
    if (half > radius + SPAresabs || half < 1e-8)
        return std::nullopt;
    const double apart = std::sqrt(std::max(0.0, radius * radius - half * half));
    const SPAunit_vector towards_centre(n * chord);
    const SPAposition chord_middle = start + 0.5 * chord;
    return RefittedArc{new_end, chord_middle + apart * towards_centre,
                       chord_middle + (apart - radius) * towards_centre};
}

// Two signs describe the old arc: which way it turns, and whether it runs the short or the long
// way. The new centre is placed from both. A counterclockwise arc of radius 5 carried to (0,0) and
// (8,0) has half 4 and apart 3: the short way gives centre (4,3) and middle (4,-2), the long way
// centre (4,-3) and middle (4,-8).
std::optional<RefittedArc> follow_arc_ends(const SPAposition& old_start, const SPAposition& old_middle,
                                           const SPAposition& old_end, double radius, const SPAposition& new_start,
                                           const SPAposition& new_end)
{
    const auto cross_z = [](const SPAvector& a, const SPAvector& b) { return a.x() * b.y() - a.y() * b.x(); };
    const double turning = cross_z(old_middle - old_start, old_end - old_middle);
    if (radius < 1e-8 || turning == 0.0)
        return std::nullopt;
    const double sense = turning > 0.0 ? 1.0 : -1.0;  // counterclockwise about z
    const SPAposition old_chord_middle = old_start + 0.5 * (old_end - old_start);
    // The middle stands off its chord by less than the radius on the short
    // way round, by more on the long way.
    const double long_way = distance_to_point(old_middle, old_chord_middle) > radius ? -1.0 : 1.0;
    // The chord is taken flat in x and y, so that its length matches the perpendicular built from
    // those two coordinates.
    const SPAvector chord(new_end.x() - new_start.x(), new_end.y() - new_start.y(), 0.0);
    const double length = chord.len();
    const double half = 0.5 * length;
    if (half < 1e-8 || half > radius + SPAresabs)
        return std::nullopt;
    const double apart = std::sqrt(std::max(0.0, radius * radius - half * half));
    const SPAvector left(-chord.y() / length, chord.x() / length, 0.0);
    const SPAposition chord_middle = new_start + 0.5 * (new_end - new_start);
    const SPAposition centre = chord_middle + (sense * long_way * apart) * left;
    // The middle depends on the turning sense alone once the centre is known: a counterclockwise
    // arc has its centre on its left, so its middle is one radius to the right of the centre.
    return RefittedArc{new_end, centre, centre - (sense * radius) * left};
}

double arc_turning(const SketchProfile& profile, int side)
{
    const int n = profile.count();
    // Wraps the index, since side + 1 equals n for the closing side. The side itself indexes M
    // unwrapped and must lie in 0 to n - 1.
    const auto at = [&](int k) { return profile.P[static_cast<std::size_t>(((k % n) + n) % n)]; };
    const SPAposition& middle = profile.M[static_cast<std::size_t>(side)];
    const SPAvector in = middle - at(side), out = at(side + 1) - middle;
    return in.x() * out.y() - in.y() * out.x() >= 0.0 ? 1.0 : -1.0;
}

double signed_double_area(const SketchProfile& profile)
{
    const int n = profile.count();
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const SPAposition& a = profile.P[k];
        const SPAposition& b = profile.P[static_cast<std::size_t>((i + 1) % n)];
        // The cross product of each side's ends, summed round the outline, gives twice the signed
        // area of the polygon through the corners.
        sum += a.x() * b.y() - b.x() * a.y();
        if (profile.R[k] == 0.0)
            continue;
        const double sense = arc_turning(profile, i);
        const SPAvector from = a - profile.C[k], to = b - profile.C[k];
        // Multiplying by the sense measures the sweep in the arc's own direction. atan2 gives a
        // negative angle for an arc beyond half a circle, which the full turn added below makes
        // its true sweep.
        double sweep = std::atan2(sense * (from.x() * to.y() - from.y() * to.x()), from % to);
        if (sweep < 0.0)
            sweep += 2.0 * std::numbers::pi;
        const double r = profile.R[k];
        // Twice the area between arc and chord. A half circle of radius 2 has sweep pi and adds 4
        // pi, twice its area of 2 pi; past pi the sine is negative and the term grows beyond that.
        sum += sense * r * r * (sweep - std::sin(sweep));
    }
    return sum;
}

SketchProfile build_sketch_profile(const SketchProfileSource* sketch, ProfilePositions positions)
{
    SketchProfile profile;
    if (sketch == nullptr)
        return profile;
    const int n = sketch->get_VertexCount();
    if (n <= 0)
        return profile;
    const std::optional<BendLineFrame> frame =
        is_sketch_on_flange_bend(sketch) ? sketch_bend_line_frame(sketch) : std::nullopt;

    // The stored positions are kept beside the final ones: the second loop compares the two to
    // find arcs whose ends moved, and reads the old turning sense from them.
    std::vector<SPAposition> stored(static_cast<std::size_t>(n));
    profile.P.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        stored[i] = profile.P[i] = sketch->get_VertexPosition(i);
        if (positions == ProfilePositions::stored || sketch->has_SnapPoint(i))
            continue;
        if (const std::optional<SPAposition> driven = sketch->get_DimensionedPosition(i)) {
            profile.P[i] = *driven;
            // The frame is set only on a flange bend, and vertices 0 and 1 are the ends of the
            // bend-line segment.
            if (frame && i < 2)
                profile.P[i] = project_point_to_line(*driven, frame->origin, frame->x);
        }
    }
    profile.C.resize(static_cast<std::size_t>(n));
    profile.M.resize(static_cast<std::size_t>(n));
    profile.R.resize(static_cast<std::size_t>(n));
    // A separate loop, because a segment needs both its ends in their final place and the closing
    // one reads vertex 0 again.
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        const SPAposition& a = profile.P[i];
        const SPAposition& b = profile.P[next];
        const SPAposition chord_middle = a + 0.5 * (b - a);
        const double radius = sketch->get_Radius(i);
        profile.R[i] = radius;
        profile.C[i] = profile.M[i] = chord_middle;
        if (radius == 0.0)
            continue;
        profile.C[i] = sketch->get_ArcCenter(i);
        profile.M[i] = sketch->get_MidPoint(i);
        // With both ends unmoved, the sketch's own centre and middle still fit.
        if (is_equal(a, stored[i]) && is_equal(b, stored[next]))
            continue;
        // A dimension or the bend line moved an end: the arc keeps its radius
        // and turning sense through the new ends.
        const SPAvector turning = (profile.M[i] - stored[i]) * (stored[next] - stored[i]);
        // The normal comes from the stored ends because the middle belongs to the old arc. It
        // points along +z for a counterclockwise arc, the side on which the refit then puts the
        // centre; a middle in line with its ends gives no direction, and z stands in.
        const SPAvector normal = is_zero(turning) ? SPAvector(0, 0, 1) : SPAvector(SPAunit_vector(turning));
        if (const std::optional<RefittedArc> arc = refit_arc_through_chord(a, b, radius, normal)) {
            profile.C[i] = arc->centre;
            profile.M[i] = arc->middle;
        } else {
            // No arc of that radius spans the new ends: the segment counts
            // as straight, for the checks as for its arrays.
            profile.R[i] = 0.0;
            profile.C[i] = profile.M[i] = chord_middle;
        }
    }
    return profile;
}
