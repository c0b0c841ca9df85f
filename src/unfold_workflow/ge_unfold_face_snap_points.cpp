// The snap points of an unfold face: ends and middles of its edges, quadrant
// points of its circles and ellipses, evenly spaced points along its edges
// and the ends of its bend lines, each with its SnapKind. Points are stored
// in model coordinates; the geometry is walked in the body's own.

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"
#include "unfold/faces/spline_face_recognition.h"
#include "unfold_workflow/ge_unfold_face.h"
#include "unfold_workflow/unfold_face_tolerances.h"

namespace unfold_workflow {

namespace {

bool is_between(double value, double low, double high, double tol) { return value >= low - tol && value <= high + tol; }

// Collects points in model coordinates, each once (within 1e-7).
class SnapCollector {
public:
    SnapCollector(const SPAtransf& transform, GePointArray& points, std::vector<int>& kinds)
        : transform_(transform), points_(points), kinds_(kinds)
    {}
    void Add(const SPAposition& body_point, SnapKind kind)
    {
        const GePoint4 p(body_point * transform_);
        if (points_.Find(p, face_point_tolerance) >= 0)
            return;
        points_.Add(p);
        kinds_.push_back(kind);
    }

private:
    const SPAtransf& transform_;
    GePointArray& points_;
    std::vector<int>& kinds_;
};

struct SnapSettings {
    int types = 0;
    int quadrant_divisions = 0;
    int curve_points = 0;
};

// The frame of a circular cone or cylinder face: its circles take their
// quadrant points from the surface's own axes, not from where each edge
// happens to start, so that the quadrants of all its rims line up.
struct ConeFrame {
    bool circular = false;
    GeVector3 major_direction;
    GeVector3 axis;
};

ConeFrame cone_frame_of(FACE* face)
{
    ConeFrame frame;
    const SURFACE* surface = face->geometry();
    ConeParameters cone;
    if (surface == nullptr || !is_CONE(surface) || !get_cone_parameters(face, cone))
        return frame;
    frame.circular = std::fabs(cone.radius_ratio - 1.0) < face_parameter_tolerance;
    frame.major_direction = GeVector3(cone.major_axis).Normalized();
    frame.axis = GeVector3(SPAvector(cone.axis));
    return frame;
}

void add_straight_edge(EDGE* edge, const SnapSettings& s, SnapCollector& out)
{
    const SPAposition start = edge->start_pos();
    const SPAposition end = edge->end_pos();
    const SPAvector chord = end - start;
    const double length = chord.len();
    if ((s.types & snap_end) != 0) {
        out.Add(start, snap_end);
        out.Add(end, snap_end);
    }
    if ((s.types & snap_mid) != 0)
        out.Add(start + chord * 0.5, snap_mid);
    // A zero-length edge has no direction to walk: its ends are all it offers.
    if ((s.types & snap_on_curve) != 0 && s.curve_points > 1 && length >= face_parameter_tolerance) {
        const double step = length / (s.curve_points - 1);
        for (int i = 0; i < s.curve_points; ++i)
            out.Add(start + chord * (i * step / length), snap_on_curve);
    }
}

// The turn from the start direction to the direction `to` about the edge's
// axis, 0..2pi, with a turn just short of a full one read as none (the start).
double turn_to(const GeVector3& from, const GeVector3& axis, const GeVector3& to)
{
    const double a = from.GetSignedAngle(to.Normalized(), axis, face_parameter_tolerance);
    return a > 2.0 * std::numbers::pi - face_parameter_tolerance ? 0.0 : a;
}

double turn_to(const GeVector3& from, const GeVector3& axis, const SPAposition& centre, const SPAposition& p)
{
    return turn_to(from, axis, GeVector3(p - centre));
}

void add_elliptic_edge(EDGE* edge, bool closed, const SnapSettings& s, const ConeFrame& cone, SnapCollector& out)
{
    const auto* curve = static_cast<const ELLIPSE*>(edge->geometry());
    const SPAposition centre = curve->centre();
    GeVector3 axis(SPAvector(curve->normal()));
    if (edge->sense() == REVERSED)
        axis = axis.Negated();
    // Edge parameters run from start to end whatever the sense.
    const double ps = edge->start_param();
    const double pe = edge->end_param();
    const GeVector3 from = GeVector3(edge->start_pos() - centre).Normalized();
    const double sweep = closed ? 2.0 * std::numbers::pi : turn_to(from, axis, centre, edge->end_pos());
    auto on_arc = [&](const SPAposition& p) {
        return closed || is_between(turn_to(from, axis, centre, p), 0.0, sweep, face_parameter_tolerance);
    };

    if ((s.types & snap_end) != 0) {
        out.Add(edge->start_pos(), snap_end);
        if (!closed)
            out.Add(edge->end_pos(), snap_end);
    }
    const int n = s.quadrant_divisions;
    const bool circle = std::fabs(curve->radius_ratio() - 1.0) < face_parameter_tolerance;
    const bool rim_of_cone =
        cone.circular && circle &&
        (axis.IsEqual(cone.axis, face_point_tolerance) || axis.IsEqual(cone.axis.Negated(), face_point_tolerance));
    const bool quadrants = (s.types & snap_quadrant) != 0 && n > 3 && n % 4 == 0;
    if (quadrants && rim_of_cone) {
        const double radius = curve->major_axis().len();
        for (int i = 0; i < n; ++i) {
            GeVector3 direction = cone.major_direction;
            direction.Rotate(i * (2.0 * std::numbers::pi) / n, axis);
            if (closed || is_between(turn_to(from, axis, direction), 0.0, sweep, face_parameter_tolerance))
                out.Add(centre + direction.ToSpaVector() * radius, snap_quadrant);
        }
    } else if (quadrants) {
        const double step = 2.0 * std::numbers::pi / n;
        for (int i = 0; ps + i * step <= pe + face_parameter_tolerance; ++i) {
            const double t = ps + i * step;
            if (closed && std::fabs(t - pe) < face_parameter_tolerance)
                continue;  // the start again
            const SPAposition p = edge->eval_position(t);
            if (on_arc(p))
                out.Add(p, snap_quadrant);
        }
    }
    const int c = s.curve_points;
    if ((s.types & snap_on_curve) != 0 && c >= 2 && pe - ps >= face_parameter_tolerance) {
        const double step = (pe - ps) / (closed ? c : c - 1);
        for (int i = 0; i <= 5 * c; ++i) {
            const double t = ps + i * step;
            if (!is_between(t, ps, pe, face_parameter_tolerance))
                break;
            if (closed && std::fabs(t - pe) < face_parameter_tolerance)
                continue;
            const SPAposition p = edge->eval_position(t);
            if (!on_arc(p))
                break;
            out.Add(p, snap_on_curve);
        }
    }
}

void add_spline_edge(EDGE* edge, bool closed, const SnapSettings& s, SnapCollector& out)
{
    const double ps = edge->start_param();
    const double pe = edge->end_param();
    if ((s.types & snap_end) != 0) {
        out.Add(edge->start_pos(), snap_end);
        if (!closed)
            out.Add(edge->end_pos(), snap_end);
    }
    const int c = s.curve_points;
    if ((s.types & snap_on_curve) == 0 || c < 2 || pe - ps < face_parameter_tolerance)
        return;
    const double step = (pe - ps) / (closed ? c : c - 1);
    for (int i = 0; i <= c; ++i) {
        const double t = ps + i * step;
        if (!is_between(t, ps, pe, face_parameter_tolerance))
            break;
        if (closed && std::fabs(t - pe) < face_parameter_tolerance)
            continue;
        out.Add(edge->eval_position(t), snap_on_curve);
    }
}

std::vector<EDGE*> edges_of(FACE* face)
{
    ENTITY_LIST list;
    std::vector<EDGE*> edges;
    if (!api_get_edges(face, list).ok())
        return edges;
    for (ENTITY* e : list)
        if (is_EDGE(e))
            edges.push_back(static_cast<EDGE*>(e));
    return edges;
}

}  // namespace

void GeUnfoldFace::UpdateSnapPoints()
{
    const SnapSettings settings{snap_types_, quadrant_divisions_, curve_point_count_};
    GePointArray points;
    std::vector<int> kinds;
    bend_starts_.RemoveAll();
    bend_ends_.RemoveAll();
    bend_lines_valid_ = false;

    FACE* face = face_;
    if (face != nullptr) {
        if ((settings.types & snap_on_face) != 0 && AnalyseUnfoldFace(bend_line_count_, tolerance_) &&
            bend_lines_valid_ && bend_starts_.GetSize() == bend_ends_.GetSize()) {
            // Bend line ends are offered as they are, shared ends included.
            for (int i = 0; i < bend_starts_.GetSize(); ++i) {
                points.Add(bend_starts_.GetAt(i));
                kinds.push_back(snap_on_face);
                points.Add(bend_ends_.GetAt(i));
                kinds.push_back(snap_on_face);
            }
        }
        const ConeFrame cone = cone_frame_of(face);
        SnapCollector out(transform_, points, kinds);
        for (EDGE* edge : edges_of(face)) {
            const CURVE* curve = edge->geometry();
            if (curve == nullptr)
                continue;
            const bool closed = is_equal(edge->start_pos(), edge->end_pos());
            if (is_STRAIGHT(curve))
                add_straight_edge(edge, settings, out);
            else if (is_ELLIPSE(curve))
                add_elliptic_edge(edge, closed, settings, cone, out);
            else if (is_INTCURVE(curve))
                add_spline_edge(edge, closed, settings, out);
        }
    }
    snap_points_ = points;
    snap_kinds_ = kinds;
}

}  // namespace unfold_workflow
