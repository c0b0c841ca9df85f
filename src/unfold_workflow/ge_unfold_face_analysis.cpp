// The face analysis of an unfold face: what the face is and where its bend
// lines lie. A closed cone or cylinder becomes a ring of flat facets joined
// along rulings, each ruling a small bend; a flat face records the one bend
// to the face it is attached to. Spline faces have their own file
// (ge_unfold_face_spline_analysis.cpp).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/objects/bend_info_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/cone_extent.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/face_queries.h"
#include "unfold/faces/spline_face_recognition.h"
#include "options/options_unfolder.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_surface.h"
#include "unfold_workflow/ge_unfold_face.h"
#include "unfold_workflow/unfold_face_tolerances.h"
#include "unfold_workflow/spline_face_shape.h"

namespace unfold_workflow {

namespace {

// An angle near 0 means the two faces run on in one plane, and one near pi that they lie back to
// back; neither counts as a real bend. An angle of 0.5 does, and so does -0.5, as the sign is
// dropped.
bool is_real_angle(double angle)
{
    return std::fabs(angle) >= face_angle_tolerance &&
           std::fabs(std::fabs(angle) - std::numbers::pi) >= face_angle_tolerance;
}

// The cone data of the face in model coordinates.
struct ModelCone {
    GePoint4 centre;
    GeVector3 major_axis;  // its length is the base radius
    GeVector3 axis;        // unit
    // Minor radius over major radius, 1.0 for a round base. The minor axis is the cross product of
    // axis and major_axis scaled by this.
    double radius_ratio = 1.0;
    double cosine = 1.0;
};

bool model_cone(FACE* face, const SPAtransf& transform, ModelCone& out)
{
    ConeParameters c;
    if (face == nullptr || !is_CONE(face->geometry()) || !get_cone_parameters(face, c))
        return false;
    out.centre = GePoint4(c.centre * transform);
    out.major_axis = GeVector3(c.major_axis * transform);
    // The axis is normalised again because a transform with scaling would change its length. The
    // major axis is not, since its length has to stay the radius in model coordinates.
    out.axis = unit_vector_of(GeVector3(SPAvector(c.axis) * transform));
    out.radius_ratio = c.radius_ratio;
    out.cosine = c.angle_values.y();
    return true;
}

// The surface normal (not turned for the face's sense) at a model point.
bool surface_normal_at(FACE* face, const GePoint4& point, const SPAtransf& transform, const SPAtransf& inverse,
                       GeVector3& normal)
{
    const SURFACE* s = face != nullptr ? face->geometry() : nullptr;
    if (s == nullptr)
        return false;
    const surface& eq = s->equation();
    const SPAposition local = point.ToPosition() * inverse;
    normal = unit_vector_of(GeVector3(SPAvector(eq.eval_normal(eq.param(local))) * transform));
    // A proper unit vector has length 1 and a null one 0, so 0.5 separates them without depending
    // on rounding.
    return normal.Length() > 0.5;
}

// Where the line through point along direction meets the plane; false when
// it runs parallel to it.
bool line_meets_plane(const GePoint4& point, const GeVector3& direction, const GePoint4& plane_point,
                      const GeVector3& plane_normal, GePoint4& hit)
{
    const double along = direction.Dot(plane_normal);
    if (std::fabs(along) < face_angle_tolerance)
        return false;
    // For example, from the origin along (0.6, 0, 0.8) to the plane z = 4, along is 0.8 and t is 4
    // / 0.8 = 5, so the hit is (3, 0, 4).
    const double t = plane_point.Subtract(point).Dot(plane_normal) / along;
    hit = point.AddVector(direction.Scaled(t));
    return true;
}

// The samples of an edge from its start to its end, dense enough to reach
// its extreme positions along any axis.
void sample_edge(EDGE* edge, std::vector<SPAposition>& out)
{
    const CURVE* curve = edge->geometry();
    out.push_back(edge->start_pos());
    // A straight edge has its extremes at its ends, so two positions are enough. A curved one gets
    // 31 positions between them, 33 in all; the loop leaves out both ends because they are added
    // separately.
    if (curve != nullptr && !is_STRAIGHT(curve)) {
        constexpr int steps = 32;
        const double ps = edge->start_param();
        const double pe = edge->end_param();
        for (int i = 1; i < steps; ++i)
            out.push_back(edge->eval_position(ps + (pe - ps) * i / steps));
    }
    out.push_back(edge->end_pos());
}

std::vector<EDGE*> face_edges(FACE* face)
{
    ENTITY_LIST list;
    std::vector<EDGE*> edges;
    // A failed query gives the same empty list as a face without edges.
    if (face == nullptr || !api_get_edges(face, list).ok())
        return edges;
    for (ENTITY* e : list)
        if (is_EDGE(e))
            edges.push_back(static_cast<EDGE*>(e));
    return edges;
}

// The straight parameter line of a ruled spline face through the point,
// over the given range. A face closed both ways or straight both ways
// has no single ruling through a point.
bool spline_ruling_through(const SplineFaceShape& spline, const ParameterRange& range, const SPAtransf& transform,
                           const SPAtransf& inverse, const GePoint4& point, GePoint4& start, GePoint4& end)
{
    if ((spline.closed_u && spline.closed_v) || (spline.ruled_u && spline.ruled_v))
        return false;
    const SPApar_pos uv = spline.shape->param(point.ToPosition() * inverse);
    SPApar_pos from, to;
    // One parameter stays at the point's value and the other runs over its whole range. With v
    // from 0 to 10, a point at (0.3, 4) gives the line from (0.3, 0) to (0.3, 10).
    if (spline.closed_u || spline.ruled_v) {
        from = SPApar_pos(uv.u, range.v_start);
        to = SPApar_pos(uv.u, range.v_end);
    } else if (spline.closed_v || spline.ruled_u) {
        from = SPApar_pos(range.u_start, uv.v);
        to = SPApar_pos(range.u_end, uv.v);
    } else {
        return false;
    }
    start = GePoint4(spline.shape->eval_position(from) * transform);
    end = GePoint4(spline.shape->eval_position(to) * transform);
    return true;
}

}  // namespace

// A linked surface takes precedence over face_, so every step of the analysis has to ask here
// instead of reading face_ directly.
FACE* GeUnfoldFace::AnalysedFace() const { return surface_ != nullptr ? surface_->GetFace() : face_; }

// Clears only what an analysis produces. Axis limits, snap points and settings survive, so limits
// computed just before the call remain usable.
void GeUnfoldFace::ResetAnalysis(const std::string& kind)
{
    ClearBendLines();
    sign_ = 1.0;
    kind_ = kind;
}

// Adds one entry to each of the seven lists, which keeps index i on the same bend in all of them.
// A line passed as real still loses that flag when its angle is near 0 or pi.
void GeUnfoldFace::AppendBendLine(const GePoint4& start, const GePoint4& end, double angle, bool flip, bool mark,
                                  bool real, const GeVector3& direction)
{
    bend_starts_.Add(start);
    bend_ends_.Add(end);
    bend_angles_.push_back(angle);
    bend_flips_.push_back(flip ? 1 : 0);
    bend_marks_.push_back(mark ? 1 : 0);
    bend_real_.push_back(real && is_real_angle(angle) ? 1 : 0);
    bend_directions_.Add(direction.ToPoint());
    bend_lines_valid_ = true;
}

// Picks the analysis by surface type. The answer tells what the record holds now, not whether this
// call computed it: with a null face, or an analysis that gives up early, bend lines from an
// earlier call stay and the answer is true.
bool GeUnfoldFace::AnalyseUnfoldFace(int count, double tolerance)
{
    FACE* face = AnalysedFace();
    if (face == nullptr)
        return bend_lines_valid_;
    const SURFACE* geometry = face->geometry();
    const bool cone = geometry != nullptr && is_CONE(geometry);
    const bool spline = geometry != nullptr && is_SPLINE(geometry);
    if (find_bendinfo(face) != nullptr) {
        // A bend of a designed part keeps the bend lines it has.
        if (cone)
            kind_ = "CONE";
        else if (spline)
            kind_ = "SPLINE_CONE";
        return bend_lines_valid_;
    }
    if (geometry != nullptr && is_PLANE(geometry)) {
        AnalyseFlatFace("PLANE");
        return bend_lines_valid_;
    }
    if (cone) {
        // A cone inside a chain or in manual mode is only named; no rulings are made and existing
        // bend lines stay.
        if (previous_ != nullptr || mode_ == "MANUAL")
            kind_ = "CONE";
        else
            AnalyseConeRulings(count);
        return bend_lines_valid_;
    }
    if (spline)
        AnalyseSplineFace(count, tolerance);
    return bend_lines_valid_;
}

// Samples the base curve, runs a ruling through each sample, and takes the angle between the flat
// facets on either side of a ruling as its bend. The early returns come before ResetAnalysis, so a
// failure leaves the earlier kind and bend lines in place.
void GeUnfoldFace::AnalyseConeRulings(int count)
{
    FACE* face = AnalysedFace();
    ModelCone c;
    if (!model_cone(face, transform_, c))
        return;
    // Samples round the base curve, closed: the last equals the first.
    GePointArray samples;
    // The axis is a unit vector at right angles to the major axis, so the product has the major
    // radius as its length. With radius 10 and ratio 0.5 the minor axis is 5 long.
    const GeVector3 minor = c.axis.Cross(c.major_axis).Scaled(c.radius_ratio);
    if (std::fabs(c.radius_ratio - 1.0) >= face_angle_tolerance) {
        const int m = std::max(count, 1);
        for (int i = 0; i <= m; ++i) {
            const double t = 2.0 * std::numbers::pi * i / m;
            samples.Add(c.centre.AddVector(c.major_axis.Scaled(std::cos(t))).AddVector(minor.Scaled(std::sin(t))));
        }
    } else {
        // Fewer than 3 divisions cannot enclose a round base, so the count is raised. A count of
        // 24 gives 25 samples 15 degrees apart, and 24 bend lines when every ruling is found.
        const int m = std::max(count, 3);
        for (int i = 0; i <= m; ++i) {
            const double t = 2.0 * std::numbers::pi * i / m;
            samples.Add(c.centre.AddVector(c.major_axis.Scaled(std::cos(t))).AddVector(minor.Scaled(std::sin(t))));
        }
    }
    if (samples.GetSize() < 3)
        return;

    GeVector3 n0;
    if (!surface_normal_at(face, samples[0], transform_, inverse_transform_, n0))
        return;
    // A normal that reaches the axis within its unit length points at it.
    const GeLine axis_segment(c.centre, c.centre.AddVector(c.axis));
    const GeLine normal_segment(samples[0], samples[0].AddVector(n0));
    GePoint4 crossing;
    if (normal_segment.GetSegmentIntersection(axis_segment, crossing) &&
        crossing.Subtract(samples[0]).Length() > face_angle_tolerance)
        n0 = unit_vector_of(crossing.Subtract(samples[0]));
    // Turning the reference normal reverses sign_ below, and with it the facet normals on both
    // sides of a ruling, so the bend angles themselves do not change.
    if (side_ == 2)
        n0 = n0.Negated();

    // GetRulingThroughPoint fails on a cone without these limits and, being const, cannot compute
    // them. Limits already set, for instance by SetAxisLimits, are kept.
    if (!axis_limits_set_)
        ComputeAxisLimits();
    if (!axis_limits_set_)
        return;
    // Has to come before the orientation test, because it puts sign_ back to 1.
    ResetAnalysis("CONE");

    const int n = samples.GetSize();
    std::vector<GePoint4> starts(static_cast<std::size_t>(n)), ends(static_cast<std::size_t>(n));
    std::vector<char> found(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        found[static_cast<std::size_t>(i)] =
            GetRulingThroughPoint(samples[i], starts[static_cast<std::size_t>(i)], ends[static_cast<std::size_t>(i)]);
    const auto s = [&](int i) { return starts[static_cast<std::size_t>(i)]; };
    const auto e = [&](int i) { return ends[static_cast<std::size_t>(i)]; };
    const auto ok = [&](int i) { return found[static_cast<std::size_t>(i)] != 0; };

    if (ok(0) && ok(1)) {
        // The normal of the first facet, from its ruling and the chord to the next one. If it
        // points away from the reference normal, sign_ turns all facet normals the same way.
        const GeVector3 f = unit_vector_of(s(0).Subtract(e(0))).Cross(unit_vector_of(e(1).Subtract(e(0))));
        if (face_vector_angle(f, n0) > std::numbers::pi / 2.0)
            sign_ = -1.0;
    }
    for (int i = 0; i + 1 < n; ++i) {
        const int next = i + 1;
        // The last sample repeats the first, so the ruling before number 0 is n - 2, not n - 1.
        // With 25 samples that is ruling 23, while ruling 23 itself finds its next neighbour in
        // sample 24.
        const int before = i > 0 ? i - 1 : n - 2;
        // A ruling needs both neighbours for its two facets, so one failed ruling also costs the
        // lines beside it.
        if (!ok(i) || !ok(next) || !ok(before))
            continue;
        const GeVector3 d = unit_vector_of(s(i).Subtract(e(i)));
        const GeVector3 ahead = d.Cross(unit_vector_of(e(next).Subtract(e(i)))).Scaled(sign_);
        const GeVector3 behind = d.Cross(unit_vector_of(e(i).Subtract(e(before)))).Scaled(sign_);
        // On a round cylinder with 24 divisions each chord turns by 15 degrees against the one
        // before, so every angle is about 0.262.
        const double angle = face_vector_angle(behind, ahead);
        AppendBendLine(s(i), e(i), angle, side_ == 1, true, true, behind);
        if (bend_starts_.GetSize() == 1)
            reference_direction_ = behind;
    }
}

// Finds the previous face's direction at the shared line, decides which side of it this face lies
// on, and stores the one bend between them. If the shared line is an end ruling of the previous
// face, that ruling is updated too.
void GeUnfoldFace::AnalyseFlatFace(const std::string& kind)
{
    FACE* face = AnalysedFace();
    ResetAnalysis(kind);
    GeVector3 normal;
    get_face_centre_and_normal(face, normal);
    if (side_ == 1)
        normal = normal.Negated();
    GeUnfoldFace* p = previous_;
    if (p == nullptr) {
        // A starting face has nothing to bend against: it keeps only its normal as a direction,
        // and bend_lines_valid_ stays false.
        if (!connection_line_set_ && !connection_point_set_)
            bend_directions_.Add(normal.ToPoint());
        return;
    }
    if (!connection_line_set_ || !connection_point_set_)
        return;

    // The direction the previous face leaves the shared line in.
    GeVector3 reference;
    bool on_first = false;
    bool on_last = false;
    bool flat_previous = false;
    bool real = false;
    const GePointArray previous_directions = p->GetBendLineDirections();
    if (const auto first = p->GetFirstBendLine()) {
        on_first = first->IsPointOnSegment(connection_point_, face_on_line_tolerance);
        // After AnalyseConeRulings each direction belongs to the facet before its ruling, so entry
        // 1 is the facet between the first two rulings, the one that begins at the first bend
        // line.
        if (reference.Length() == 0.0 && previous_directions.GetSize() > 1)
            reference = GeVector3(previous_directions[1].x, previous_directions[1].y, previous_directions[1].z);
    }
    // The first bend line wins when the point lies on both. At the last line its own direction is
    // right, since that is the facet leading up to it.
    if (!on_first) {
        if (const auto last = p->GetLastBendLine()) {
            on_last = last->IsPointOnSegment(connection_point_, face_on_line_tolerance);
            if (on_last && !previous_directions.IsEmpty()) {
                const GePoint4 d = previous_directions[previous_directions.GetSize() - 1];
                reference = GeVector3(d.x, d.y, d.z);
            }
        }
    }
    // The shared line is not an end bend line, so the previous face's own normal is the reference.
    // Only here can this record's bend become real; in the other cases the flag goes to the
    // previous face.
    if (!on_first && !on_last) {
        const std::string pk = p->GetKind();
        if (pk == "PLANE" || pk == "SPLINE_PLANE") {
            get_face_centre_and_normal(p->GetFace(), reference);
            if (p->GetSide() == 1)
                reference = reference.Negated();
            flat_previous = real = true;
        } else {
            SPAunit_vector n;
            // The chain point is in model coordinates, so it goes through the previous face's
            // inverse transform for the query and the normal comes back through its transform.
            const SPAposition at = chain_points_[0].ToPosition() * p->GetInverseTransform();
            if (get_face_normal_at_point(p->GetFace(), at, n)) {
                reference = unit_vector_of(GeVector3(SPAvector(n) * p->GetTransform()));
                if (p->GetSide() == 1)
                    reference = reference.Negated();
                flat_previous = real = true;
            }
        }
    }

    // Which side of the previous face's plane this face mostly lies on.
    GePointArray starts, ends;
    get_straight_edge_end_points(face, starts, ends, unfolder_settings().GetSplineCurveTol());
    int behind = 0;
    int in_front = 0;
    const GeVector3 r = unit_vector_of(reference);
    const auto judge = [&](const GePoint4& x) {
        if (x.AsVector().IsEqual(chain_points_[2], face_point_tolerance) ||
            x.AsVector().IsEqual(chain_points_[3], face_point_tolerance))
            return;
        // The signed distance from the previous face's plane. At -3 the vector from foot to point
        // is opposite to the reference, the angle is pi and the point counts as behind; at +3 the
        // angle is 0 and it counts as in front. Points in the plane have no vote.
        const double height = x.Subtract(connection_point_).Dot(r);
        if (std::fabs(height) <= face_angle_tolerance)
            return;
        const GePoint4 foot = x.SubtractVector(r.Scaled(height));
        if (face_vector_angle(unit_vector_of(x.Subtract(foot)), reference) > std::numbers::pi / 2.0)
            ++behind;
        else
            ++in_front;
    };
    for (int i = 0; i < starts.GetSize(); ++i)
        judge(starts[i]);
    for (int i = 0; i < ends.GetSize(); ++i)
        judge(ends[i]);
    // A tie, including no votes at all, means no flip.
    const bool flip = behind > in_front;

    // Brings the normal to the reference's side: an angle of 2.0 becomes pi - 2.0, about 1.14.
    if (flat_previous && flip && face_vector_angle(normal, reference) > std::numbers::pi / 2.0)
        normal = normal.Negated();
    // Exactly opposite normals belong to faces in one plane. Turning the normal makes the angle
    // about 0, so the join is not taken for a bend.
    if (std::fabs(face_vector_angle(normal, reference) - std::numbers::pi) <= 0.001)
        normal = normal.Negated();
    const double angle = face_vector_angle(normal, reference);
    if (real && !is_real_angle(angle))
        real = false;
    AppendBendLine(connection_start_, connection_end_, angle, flip, true, real, reference);
    reference_direction_ = reference;

    // The previous face gave its end ruling an angle as if its own facets went on there; now that
    // this face is attached, the ruling takes the actual bend. The shared bend is thus flagged
    // real on one of the two records at most.
    if (p->HasBendLines()) {
        const bool real_previous = is_real_angle(angle);
        if (on_first) {
            p->SetFirstBendLine(angle, flip, p->GetPrevious() != nullptr ? normal : reference);
            p->SetFirstBendLineReal(real_previous);
        } else if (on_last) {
            p->SetLastBendLine(angle, flip);
            p->SetLastBendLineReal(real_previous);
        }
    }
}

void GeUnfoldFace::ComputeAxisLimits()
{
    FACE* face = AnalysedFace();
    ModelCone c;
    if (!model_cone(face, transform_, c))
        return;
    std::vector<SPAposition> points;
    for (EDGE* edge : face_edges(face)) {
        std::vector<SPAposition> samples;
        sample_edge(edge, samples);
        // The edges are sampled in the face's own space, while the cone frame below is in model
        // coordinates.
        for (const SPAposition& local : samples)
            points.push_back(local * transform_);
    }
    const ConeAxisFrame frame{c.centre.ToPosition(), c.axis.ToUnitVector(), c.major_axis.Length(), c.cosine};
    ConeAxisExtent extent;
    if (!get_cone_axis_extent_of_points(frame, points, extent))
        return;
    // The high end becomes limit a and the low end limit b, so cone rulings start at the high end.
    axis_limit_a_ = GePoint4(extent.high_end);
    axis_limit_b_ = GePoint4(extent.low_end);
    axis_limits_set_ = true;
    if (extent.has_apex) {
        apex_ = GePoint4(extent.apex);
        apex_set_ = true;
    }
}

bool GeUnfoldFace::GetRulingThroughPoint(const GePoint4& point, GePoint4& start, GePoint4& end) const
{
    FACE* face = AnalysedFace();
    SplineFaceShape spline;
    if (read_spline_face_shape(face, spline))
        return spline_ruling_through(spline, param_range_set_ ? param_range_ : own_range(*spline.shape), transform_,
                                     inverse_transform_, point, start, end);
    ModelCone c;
    if (!model_cone(face, transform_, c) || !axis_limits_set_)
        return false;
    // Rulings of a true cone meet in the apex; without one they run parallel to the axis. On a
    // cylinder along z with limits at z = 10 and z = 0, the point (5, 0, 0) gives start (5, 0, 10)
    // and end (5, 0, 0).
    const GePoint4 target = apex_set_ ? apex_ : point.AddVector(c.axis);
    const GeVector3 direction = unit_vector_of(target.Subtract(point));
    return line_meets_plane(point, direction, axis_limit_b_, c.axis, end) &&
           line_meets_plane(point, direction, axis_limit_a_, c.axis, start);
}

}  // namespace unfold_workflow
