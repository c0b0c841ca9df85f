// The face analysis of a ruled spline face: a face straight in one parameter
// direction is a strip of flat facets between sampled rulings, each ruling a
// small bend. A facet whose far corner leaves the plane of its first three
// corners (a twisted facet) is split along its diagonal, which adds one more
// bend. The record's entries always run by increasing sample index, whichever
// end of the face the chain enters it at. A spline face ruled both ways or
// neither way is treated as flat.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "options/options_unfolder.h"
#include "platform/kernel/geometry/surface.h"
#include "platform/kernel/queries/face_param_range.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/closed_face_seam.h"
#include "unfold/faces/face_queries.h"
#include "unfold/faces/unfolder_settings.h"
#include "unfold/construction/spline_face_straightness.h"
#include "unfold/geometry/ge_line.h"
#include "unfold/geometry/ge_spline_surface.h"
#include "unfold_workflow/ge_unfold_face.h"
#include "unfold_workflow/unfold_face_tolerances.h"
#include "unfold_workflow/spline_face_shape.h"

namespace unfold_workflow {

namespace {

constexpr double half_turn = std::numbers::pi / 2.0;

bool same_face_point(const GePoint4& a, const GePoint4& b) { return a.AsVector().IsEqual(b, face_point_tolerance); }
GeVector3 as_vector(const GePoint4& p) { return GeVector3(p.x, p.y, p.z); }

// The foot of p on the plane through origin with the (unit) normal.
GePoint4 project_on_plane(const GePoint4& p, const GePoint4& origin, const GeVector3& normal)
{
    return p.SubtractVector(normal.Scaled(p.Subtract(origin).Dot(normal)));
}

// Whether p lies behind the plane through origin seen along normal.
bool behind_plane(const GePoint4& p, const GePoint4& origin, const GeVector3& normal)
{
    const GePoint4 foot = project_on_plane(p, origin, normal);
    return face_vector_angle(unit_vector_of(p.Subtract(foot)), normal) > half_turn;
}

// The spline face as the analysis sees it: its surface, which way it is
// ruled and closed, and the parameter range it covers.
struct RuledSpline {
    const surface* shape = nullptr;
    bool ruled_u = false;  // u lines (constant v) are straight: the rulings
    bool closed_u = false;
    bool closed_v = false;
    ParameterRange range;
    ParameterRange own;  // the surface's whole box
};

bool differs(const ParameterRange& a, const ParameterRange& b)
{
    const double pairs[][2] = {{a.u_start, b.u_start}, {a.u_end, b.u_end}, {a.u_length, b.u_length},
                               {a.v_start, b.v_start}, {a.v_end, b.v_end}, {a.v_length, b.v_length}};
    for (const auto& p : pairs)
        if (std::fabs(p[0] - p[1]) >= face_parameter_tolerance)
            return true;
    return false;
}

// The ruling at the across parameter t, from range end to range end, in
// model coordinates. Rulings are taken by their parameter, not through a
// point: a face whose first line collapses to a point (a cone's apex) has
// every ruling through that point.
void ruling_at(const RuledSpline& f, double t, const SPAtransf& transform, GePoint4& start, GePoint4& end)
{
    const ParameterRange& r = f.range;
    const bool along_v = !f.ruled_u;
    // A range the face covers may run on past the end of a closed
    // direction (round the seam): such parameters come back into the box.
    const bool wraps = along_v ? f.shape->closed_u() : f.shape->closed_v();
    const double own_start = along_v ? f.own.u_start : f.own.v_start;
    const double period = along_v ? f.own.u_length : f.own.v_length;
    if (wraps && period > 0.0) {
        t = own_start + std::fmod(t - own_start, period);
        t += t < own_start - face_parameter_tolerance ? period : 0.0;
    }
    const SPApar_pos a = along_v ? SPApar_pos(t, r.v_start) : SPApar_pos(r.u_start, t);
    const SPApar_pos b = along_v ? SPApar_pos(t, r.v_end) : SPApar_pos(r.u_end, t);
    start = GePoint4(f.shape->eval_position(a) * transform);
    end = GePoint4(f.shape->eval_position(b) * transform);
}

struct Entry {
    GePoint4 start, end;
    double angle = 0.0;
    bool flip = false;
    bool mark = true;  // a ruling (a diagonal of a twisted facet is unmarked)
    bool real = false;
    GeVector3 direction;
};

struct RuledWalk {
    std::vector<Entry> entries;
    double sign = 1.0;
    bool reversed = false;
};

// The walk over the rulings: one entry per ruling found (the angle between
// the facets on its two sides), and one per diagonal of a twisted facet.
RuledWalk walk_rulings(const GeUnfoldFace& record, const RuledSpline& f, const std::vector<double>& samples,
                       const GeVector3& n0, bool closed, double tolerance)
{
    RuledWalk walk;
    const SPAtransf transform = record.GetTransform();
    const SPAtransf inverse = record.GetInverseTransform();
    const GePoint4 connection = record.GetConnectionPoint();
    const bool connected = record.HasConnectionPoint();
    GeVector3 reference = n0;
    bool from_previous = false;
    const int n = static_cast<int>(samples.size());
    std::vector<GePoint4> s(samples.size()), e(samples.size());
    std::vector<char> found(samples.size(), 1);
    for (std::size_t i = 0; i < samples.size(); ++i)
        ruling_at(f, samples[i], transform, s[i], e[i]);
    const auto S = [&](int i) { return s[static_cast<std::size_t>(i)]; };
    const auto E = [&](int i) { return e[static_cast<std::size_t>(i)]; };
    const auto ok = [&](int i) { return i >= 0 && i < n && found[static_cast<std::size_t>(i)] != 0; };

    // Where the chain comes from: the previous face's bend line the
    // connection point lies on gives the direction to start from.
    GeUnfoldFace* p = record.GetPrevious();
    bool on_first = false, on_last = false;
    if (p != nullptr && connected) {
        const GePointArray directions = p->GetBendLineDirections();
        const auto first = p->GetFirstBendLine();
        const auto last = p->GetLastBendLine();
        on_first = first != nullptr && first->IsPointOnSegment(connection, face_on_line_tolerance);
        if (on_first && !directions.IsEmpty()) {
            reference = directions.GetSize() > 1 ? as_vector(directions[1]) : GeVector3();
        } else {
            on_last = last != nullptr && last->IsPointOnSegment(connection, face_on_line_tolerance);
            if (on_last && !directions.IsEmpty()) {
                reference = as_vector(directions[directions.GetSize() - 1]);
            } else {
                SPAunit_vector normal;
                const SPAposition at = record.GetChainPoints()[0].ToPosition() * inverse;
                if (get_face_normal_at_point(p->GetFace(), at, normal)) {
                    reference = unit_vector_of(GeVector3(SPAvector(normal) * transform));
                    if (p->GetSide() == 1)
                        reference = reference.Negated();
                    from_previous = true;
                }
            }
        }
    }

    // The end of the face the chain enters at decides the walk's way.
    bool reversed = false;
    if (connected && ok(0) && ok(n - 1) && !GeLine(S(0), E(0)).IsPointOnSegment(connection, face_on_line_tolerance))
        reversed = GeLine(S(n - 1), E(n - 1)).IsPointOnSegment(connection, face_on_line_tolerance);
    walk.reversed = reversed;

    // The facet normals turn towards the reference side.
    const auto across = [&](int a, int b, bool by_ends) {
        return by_ends ? unit_vector_of(E(b).Subtract(E(a))) : unit_vector_of(S(b).Subtract(S(a)));
    };
    if (!reversed && ok(0) && ok(1)) {
        const GeVector3 f0 = unit_vector_of(S(0).Subtract(E(0)))
                                 .Cross(same_face_point(E(1), E(0)) ? across(0, 1, false) : across(0, 1, true));
        if (face_vector_angle(f0, reference) > half_turn)
            walk.sign = -1.0;
    } else if (reversed && ok(n - 1) && ok(n - 2)) {
        const int a = n - 1, b = n - 2;
        const GeVector3 fa = unit_vector_of(S(a).Subtract(E(a)))
                                 .Cross(same_face_point(E(a), E(b)) ? across(b, a, false) : across(b, a, true));
        if (face_vector_angle(fa, reference) > half_turn)
            walk.sign = -1.0;
    }

    // A closed face starts from the facet that closes the strip.
    if (closed && p == nullptr && n >= 2 && ok(0) && ok(1) && ok(n - 2)) {
        if (!reversed) {
            const GeVector3 closing =
                unit_vector_of(S(0).Subtract(E(0))).Cross(unit_vector_of(E(0).Subtract(E(n - 2)))).Scaled(walk.sign);
            const GePoint4 foot = project_on_plane(S(0), E(n - 2), closing);
            reference = S(0).DistanceTo(foot) > tolerance ? unit_vector_of(S(n - 2).Subtract(E(0)))
                                                                .Cross(unit_vector_of(S(0).Subtract(S(n - 2))))
                                                                .Scaled(walk.sign)
                                                          : closing;
        } else {
            reference =
                unit_vector_of(S(0).Subtract(E(0))).Cross(unit_vector_of(E(1).Subtract(E(0)))).Scaled(walk.sign);
        }
    }

    std::vector<Entry>& entries = walk.entries;
    const int first_index = reversed ? n - 1 : 0;
    const int last_index = reversed ? (closed ? 1 : 0) : (closed ? n - 2 : n - 1);
    const int way = reversed ? -1 : 1;
    bool first_visited = true;
    for (int i = first_index; reversed ? i >= last_index : i <= last_index; i += way) {
        if (!ok(i))
            continue;
        const int next = i + way;
        const bool has_next = ok(next);
        const GeVector3 d = unit_vector_of(S(i).Subtract(E(i)));
        Entry entry{S(i), E(i), 0.0, false, true, false, reference};
        std::optional<Entry> diagonal;
        if (!has_next) {
            // The far end of an open walk: no facet beyond it.
            entry.real = false;
        } else {
            GeVector3 towards;
            if (!reversed)
                towards = same_face_point(E(next), E(i)) ? unit_vector_of(S(next).Subtract(S(i)))
                                                         : unit_vector_of(E(next).Subtract(E(i)));
            else
                towards = same_face_point(S(i), S(next)) ? unit_vector_of(E(i).Subtract(E(next)))
                                                         : unit_vector_of(S(i).Subtract(S(next)));
            const GeVector3 facet = d.Cross(towards).Scaled(walk.sign);
            if (first_visited && p == nullptr && !closed) {
                entry.angle = 0.0;
                entry.direction = GeVector3();
            } else {
                entry.angle = face_vector_angle(reference, facet);
            }
            entry.real = first_visited ? from_previous || (closed && record.GetMode() == "CLOSED") : true;
            const GePoint4& tested = reversed ? S(next) : E(next);
            entry.flip = behind_plane(tested, E(i), unit_vector_of(reference));
            if (reversed)
                entry.direction = facet;
            reference = facet;

            // A twisted facet is split along its diagonal.
            const GePoint4& corner = reversed ? E(next) : S(next);
            const GeVector3 facet_unit = unit_vector_of(facet);
            if (corner.DistanceTo(project_on_plane(corner, E(i), facet_unit)) > tolerance) {
                const GeVector3 triangle = reversed ? unit_vector_of(S(next).Subtract(E(next)))
                                                          .Cross(unit_vector_of(E(i).Subtract(E(next))))
                                                          .Scaled(walk.sign)
                                                    : unit_vector_of(S(i).Subtract(E(next)))
                                                          .Cross(unit_vector_of(S(next).Subtract(S(i))))
                                                          .Scaled(walk.sign);
                const double angle2 = face_vector_angle(facet, triangle);
                diagonal = Entry{S(i),
                                 E(next),
                                 angle2,
                                 behind_plane(corner, E(i), facet_unit),
                                 false,
                                 true,
                                 reversed ? triangle : facet};
                reference = triangle;
            }
        }
        if (first_visited && p != nullptr && p->HasBendLines()) {
            if (on_first) {
                p->SetFirstBendLine(entry.angle, entry.flip, entry.direction);
                p->SetFirstBendLineReal(true);
            } else if (on_last) {
                p->SetLastBendLine(entry.angle, entry.flip);
                p->SetLastBendLineReal(true);
            }
        }
        first_visited = false;
        entries.push_back(entry);
        if (diagonal)
            entries.push_back(*diagonal);
    }
    // Stored by increasing sample index whichever way the walk ran.
    if (reversed)
        std::reverse(entries.begin(), entries.end());
    return walk;
}

}  // namespace

bool read_spline_face_shape(FACE* face, SplineFaceShape& shape)
{
    const SURFACE* geometry = face != nullptr ? face->geometry() : nullptr;
    if (geometry == nullptr || !is_SPLINE(geometry))
        return false;
    const double curved_tolerance = unfolder_settings().GetToleranceToSingelCurvedSurface();
    shape.shape = &geometry->equation();
    shape.ruled_u = is_spline_face_straight_along_u(face, curved_tolerance);
    shape.ruled_v = is_spline_face_straight_along_v(face, curved_tolerance);
    shape.closed_u = shape.shape->closed_u();
    shape.closed_v = shape.shape->closed_v();
    return true;
}

ParameterRange own_range(const surface& s)
{
    const SPAinterval u = s.param_range_u(), v = s.param_range_v();
    return {u.start_pt(), u.end_pt(), u.length(), v.start_pt(), v.end_pt(), v.length()};
}

void GeUnfoldFace::AnalyseSplineFace(int count, double tolerance)
{
    FACE* face = AnalysedFace();
    SplineFaceShape read;
    if (!read_spline_face_shape(face, read))
        return;
    const bool ruled_u = read.ruled_u;
    if (read.ruled_u == read.ruled_v) {
        AnalyseFlatFace("SPLINE_PLANE");
        return;
    }
    RuledSpline f;
    f.shape = read.shape;
    f.ruled_u = ruled_u;
    f.closed_u = read.closed_u;
    f.closed_v = read.closed_v;
    SPAposition seam;
    const bool tube = (f.closed_u || f.closed_v) && find_closed_face_seam(face, seam);
    if (tube && mode_ == "MANUAL") {
        kind_ = "SPLINE";
        return;
    }

    // The range the face covers: the record's, the linked surface's saved
    // one, or the one its edges span.
    const ParameterRange own = own_range(*f.shape);
    ParameterRange range = own;
    GeSplineSurface::ParameterBox saved;
    const auto* linked = dynamic_cast<const GeSplineSurface*>(surface_);
    if (param_range_set_) {
        range = param_range_;
    } else if (linked != nullptr && linked->GetSavedParameters(saved)) {
        range = {saved.u_start, saved.u_end, saved.u_length, saved.v_start, saved.v_end, saved.v_length};
    } else {
        FaceParamRange covered;
        if (get_spline_face_param_range(face, covered))
            range = {covered.u_start, covered.u_end, covered.u_length,
                     covered.v_start, covered.v_end, covered.v_length};
    }
    // A face that closes round its axis covers the whole closed direction,
    // whatever a range estimated from samples of its edges says.
    if (tube && f.closed_u) {
        range.u_start = own.u_start;
        range.u_end = own.u_end;
        range.u_length = own.u_length;
    }
    if (tube && f.closed_v) {
        range.v_start = own.v_start;
        range.v_end = own.v_end;
        range.v_length = own.v_length;
    }
    if (differs(range, own)) {
        // A closed direction stays closed only over its whole period (which
        // may start elsewhere than the surface's seam).
        f.closed_u = f.closed_u && std::fabs(range.u_length - own.u_length) < face_parameter_tolerance;
        f.closed_v = f.closed_v && std::fabs(range.v_length - own.v_length) < face_parameter_tolerance;
    }
    if (!param_range_set_)
        SetParameterRange(range);
    f.range = range;
    f.own = own;
    const bool closed = f.closed_u || f.closed_v;

    // One ruling per division across them; the normal at the middle of the
    // first (a developable face keeps its normal along a ruling).
    std::vector<double> samples;
    const int divisions = std::max(count, 1);
    const double across_start = ruled_u ? range.v_start : range.u_start;
    const double across_end = ruled_u ? range.v_end : range.u_end;
    const double step = (ruled_u ? range.v_length : range.u_length) / divisions;
    for (int i = 0; step > 0.0 && i <= divisions; ++i)
        samples.push_back(i == divisions ? across_end : across_start + step * i);
    if (samples.empty()) {
        AnalyseFlatFace("SPLINE_PLANE");
        return;
    }
    const double along_middle = ruled_u ? range.u_start + range.u_length / 2.0 : range.v_start + range.v_length / 2.0;
    SPAvector normal(
        f.shape->eval_normal(ruled_u ? SPApar_pos(along_middle, samples[0]) : SPApar_pos(samples[0], along_middle)));
    if (side_ == 1)
        normal = -normal;
    const GeVector3 n0 = unit_vector_of(GeVector3(normal * transform_));
    const RuledWalk walk = walk_rulings(*this, f, samples, n0, closed, tolerance);
    ResetAnalysis("SPLINE");
    sign_ = walk.sign;
    reversed_ = walk.reversed;
    for (const Entry& x : walk.entries)
        AppendBendLine(x.start, x.end, x.angle, x.flip, x.mark, x.real, x.direction);
    if (!walk.entries.empty())
        reference_direction_ = walk.entries.front().direction;
}

}  // namespace unfold_workflow
