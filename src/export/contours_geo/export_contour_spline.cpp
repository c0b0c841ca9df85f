// Spline edges of an export contour as lines, or as lines and arcs. The
// curve is walked in two passes that meet at its middle parameter: forward
// from the start, backward from the end, so both ends are followed from
// their exact positions and the middle joins the two.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "export/contours_geo/export_contour.h"
#include "export/contours_geo/export_contour_parts.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "geometry/circles/circle_constructions.h"
#include "unfold/geometry/ge_point_array.h"

namespace export_contour {

namespace {

constexpr double parameter_tolerance = 1e-8;
constexpr double band_snap = 1e-8;

struct Segment {
    bool arc = false;
    SPAposition p0;
    SPAposition p1;
    SPAposition centre;
    SPAunit_vector normal;
};

Segment line_segment(const SPAposition& a, const SPAposition& b) { return {false, a, b, {}, {}}; }

bool collinear(const std::vector<SPAposition>& points, double tolerance)
{
    return GePointArray(points).IsCollinear(tolerance);
}

struct Arc {
    SPAposition centre;
    SPAunit_vector normal;
    double radius = 0.0;
};

// Whether p lies within the tolerance band about the arc's circle; a
// distance within 1e-8 of a band edge counts as on it.
bool in_band(const Arc& arc, const SPAposition& p, double tolerance)
{
    double d = distance_to_point(p, arc.centre);
    const double low = arc.radius - tolerance;
    const double high = arc.radius + tolerance;
    if (std::fabs(d - low) < band_snap)
        d = low;
    if (std::fabs(d - high) < band_snap)
        d = high;
    return low <= d && d <= high;
}

std::optional<Arc> tangent_arc(const SPAposition& p0, const SPAvector& tangent, const SPAposition& p1)
{
    Arc arc;
    if (!find_tangent_arc_through_point(p0, tangent, p1, arc.centre, arc.normal, arc.radius))
        return std::nullopt;
    return arc;
}

// One pass over half the curve, forward (direction +1) from the start or
// backward (-1) from the end, to the middle parameter.
class Pass {
public:
    Pass(EDGE* edge, const curve& c, double from, double middle, double step, int direction,
         const SplineSettings& settings)
        : edge_(edge), curve_(c), t_(from), tm_(middle), s_(step * direction), direction_(direction),
          settings_(settings)
    {}

    std::vector<Segment> Run()
    {
        while (true) {
            double h = s_;
            double t1 = t_ + h;
            bool last = false;
            // A step that reaches (or would pass) the middle is the last one.
            if (std::fabs(t_ + h / 2.0 - tm_) < parameter_tolerance || std::fabs(t1 - tm_) < parameter_tolerance ||
                direction_ * (t1 - tm_) > 0.0) {
                last = true;
                t1 = tm_;
                h = tm_ - t_;
            }
            SPAposition p0 = curve_.eval_position(t_);
            SPAposition p1 = curve_.eval_position(t1);
            SnapToEdgeEnds(p0, p1);
            t_ = settings_.mode == spline_to_lines ? LineSegment(p0, p1, t1, h, last) : ArcSegment(p0, p1, t1, h, last);
            if (last || std::fabs(t_ - tm_) < parameter_tolerance)
                break;
        }
        return std::move(segments_);
    }

private:
    // The first end of the edge that a point meets replaces that point.
    void SnapToEdgeEnds(SPAposition& p0, SPAposition& p1) const
    {
        const SPAposition start = edge_->start_pos();
        const SPAposition end = edge_->end_pos();
        if (is_equal(p0, start))
            p0 = start;
        else if (is_equal(p0, end))
            p0 = end;
        else if (is_equal(p1, start))
            p1 = start;
        else if (is_equal(p1, end))
            p1 = end;
    }

    // The probe step after an accepted point at t, shortened to land on the
    // middle exactly.
    double ProbeStep(double t, double h) const
    {
        if (std::fabs(t + h / 2.0 - tm_) < parameter_tolerance || std::fabs(t + h - tm_) < parameter_tolerance ||
            direction_ * (t + h - tm_) > 0.0)
            return tm_ - t;
        return h;
    }

    // Extends a straight run beyond t1 while the points stay collinear;
    // returns the parameter where the run ends, p1 its point.
    double ExtendStraight(const SPAposition& p0, SPAposition& p1, double t1, double h) const
    {
        std::vector<SPAposition> points{p0, p1};
        double accepted = t1;
        h = ProbeStep(accepted, h);
        while (true) {
            const double probe = accepted + h;
            const bool at_middle = std::fabs(probe - tm_) < parameter_tolerance;
            points.push_back(curve_.eval_position(probe));
            if (!collinear(points, settings_.tolerance))
                break;
            p1 = points.back();
            accepted = probe;
            if (at_middle)
                break;
            h = ProbeStep(accepted, h);
        }
        return accepted;
    }

    double LineSegment(const SPAposition& p0, SPAposition p1, double t1, double h, bool last)
    {
        const double end = last ? t1 : ExtendStraight(p0, p1, t1, h);
        segments_.push_back(line_segment(p0, p1));
        return end;
    }

    double ArcSegment(const SPAposition& p0, SPAposition p1, double t1, double h, bool last)
    {
        const double tolerance = settings_.tolerance;
        const SPAvector tangent = SPAvector(curve_.eval_direction(t_)) * static_cast<double>(direction_);
        std::optional<Arc> arc = tangent_arc(p0, tangent, p1);
        const SPAposition q = curve_.eval_position(t_ + h / 2.0);
        if (arc && in_band(*arc, q, tolerance)) {
            std::vector<SPAposition> samples{p1};
            double end = t1;
            if (!last) {
                double step = ProbeStep(end, h);
                while (true) {
                    const double probe = end + step;
                    const bool at_middle = std::fabs(probe - tm_) < parameter_tolerance;
                    const SPAposition p2 = curve_.eval_position(probe);
                    const std::optional<Arc> wider = tangent_arc(p0, tangent, p2);
                    bool fits = wider.has_value();
                    for (std::size_t i = 0; fits && i < samples.size(); ++i)
                        fits = in_band(*wider, samples[i], tolerance);
                    if (!fits)
                        break;
                    samples.push_back(p2);
                    p1 = p2;
                    arc = wider;
                    end = probe;
                    if (at_middle)
                        break;
                    step = ProbeStep(end, step);
                }
            }
            if (arc->radius - settings_.maxRadius >= 1e-8)
                AddPolyline(p0, samples);
            else
                segments_.push_back({true, p0, p1, arc->centre, arc->normal});
            return end;
        }
        if (arc) {
            Arc circle;
            if (find_circle_through_points(p0, q, p1, circle.centre, circle.normal, circle.radius)) {
                if (circle.radius - settings_.maxRadius >= 1e-8) {
                    if (collinear({p0, q, p1}, tolerance)) {
                        segments_.push_back(line_segment(p0, p1));
                    } else {
                        segments_.push_back(line_segment(p0, q));
                        segments_.push_back(line_segment(q, p1));
                    }
                } else {
                    segments_.push_back({true, p0, p1, circle.centre, circle.normal});
                }
                return t1;
            }
        }
        return LineSegment(p0, p1, t1, h, last);
    }

    // Lines through p0 and the points, merged into maximal collinear runs.
    void AddPolyline(const SPAposition& p0, const std::vector<SPAposition>& points)
    {
        std::vector<SPAposition> run{p0};
        SPAposition remembered = p0;
        for (const SPAposition& p : points) {
            run.push_back(p);
            if (run.size() == 2 || collinear(run, settings_.tolerance)) {
                remembered = p;
                continue;
            }
            segments_.push_back(line_segment(run.front(), remembered));
            run = {remembered, p};
            remembered = p;
        }
        if (run.size() > 1)
            segments_.push_back(line_segment(run.front(), remembered));
    }

    EDGE* edge_;
    const curve& curve_;
    double t_;
    double tm_;
    double s_;
    int direction_;
    SplineSettings settings_;
    std::vector<Segment> segments_;
};

}  // namespace

void convert_spline(EDGE* edge, const SPAtransf& T, const SplineSettings& settings, ENTITY_LIST& out)
{
    const curve& c = edge->geometry()->equation();
    // The edge's stretch of its curve, in the curve's own direction.
    double t0 = edge->start_param();
    double t1 = edge->end_param();
    if (edge->sense() == REVERSED) {
        t0 = -edge->end_param();
        t1 = -edge->start_param();
    }
    const int steps = std::max(settings.steps, 2);
    const double step = (t1 - t0) / steps;
    const double tm = (t0 + t1) / 2.0;
    if (!(step > 0.0))
        return;
    std::vector<Segment> forward = Pass(edge, c, t0, tm, step, +1, settings).Run();
    std::vector<Segment> backward = Pass(edge, c, t1, tm, step, -1, settings).Run();

    // Two lines meeting at the middle on one line become one.
    if (!forward.empty() && !backward.empty() && !forward.back().arc && !backward.back().arc &&
        collinear({forward.back().p0, forward.back().p1, backward.back().p0}, settings.tolerance)) {
        forward.back().p1 = backward.back().p0;
        backward.pop_back();
    }
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) {
        Segment turned = *it;
        std::swap(turned.p0, turned.p1);
        turned.normal = SPAunit_vector(-turned.normal.x(), -turned.normal.y(), -turned.normal.z());
        forward.push_back(turned);
    }
    for (const Segment& segment : forward) {
        if (segment.arc)
            add_arc(out, segment.centre, segment.p0, segment.p1, segment.normal, T);
        else
            add_line(out, segment.p0, segment.p1, T);
    }
}

}  // namespace export_contour
