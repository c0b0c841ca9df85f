/*
 * Turns straight, elliptical and spline edges into new lines, circles and arcs in the XY plane,
 * appended in input order. The first branch that fits takes the edge. Sampling and circle fitting
 * happen in the edges' own space, and T is applied as each output edge is made. Output arcs are
 * two angles run counter-clockwise, so where T turns the normal to -Z the two are swapped.
 */
#include "export/contours_geo/export_contour.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "export/contours_geo/export_contour_parts.h"
#include "geometry/vector/vector_geometry.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "unfold/faces/edge_predicates.h"
#include "geometry/circles/circle_constructions.h"
#include "unfold/construction/edge_builders.h"

namespace export_contour {

namespace {

constexpr double radians_to_degrees = 57.29577951308232;

}  // namespace

double xy_angle(const SPAvector& v)
{
    const SPAvector x_axis(1.0, 0.0, 0.0);
    const SPAvector z_axis(0.0, 0.0, 1.0);
    // Without an XY part there is no direction to measure, so the angle counts as 0.
    if (std::hypot(v.x(), v.y()) < 1e-12)
        return 0.0;
    return compute_vector_angle(x_axis, SPAvector(v.x(), v.y(), 0.0), &z_axis) * radians_to_degrees;
}

bool points_down(const SPAunit_vector& normal, const SPAtransf& T)
{
    // A tilted normal counts as not down, so T has to lay the face flat in XY.
    return is_equal(SPAvector(normal * T), SPAvector(0.0, 0.0, -1.0));
}

void add_line(ENTITY_LIST& out, const SPAposition& a, const SPAposition& b, const SPAtransf& T)
{
    if (EDGE* line = make_line_edge(a * T, b * T))
        out.add(line);
}

void add_arc(ENTITY_LIST& out, const SPAposition& c, const SPAposition& a, const SPAposition& b,
             const SPAunit_vector& n, const SPAtransf& T)
{
    const SPAposition centre = c * T;
    // Measured after T, so a scale in T reaches the radius; b gives only an angle.
    const SPAvector to_start = a * T - centre;
    double a0 = xy_angle(to_start);
    double a1 = xy_angle(b * T - centre);
    // A clockwise quarter from 90 to 0 becomes 0 to 90; unswapped, it would cover the other 270
    // degrees.
    if (points_down(n, T))
        std::swap(a0, a1);
    if (EDGE* arc = make_xy_arc_edge(centre, to_start.len(), a0, a1))
        out.add(arc);
}

namespace {

// A true ellipse as n arcs, each through three of 2n + 1 samples along the edge.
void convert_ellipse(EDGE* edge, const ELLIPSE& ellipse, const SPAunit_vector& normal, const SPAtransf& T,
                     int ellipseArcs, ENTITY_LIST& out)
{
    const int n = std::max(ellipseArcs, 4);
    // Neighbouring arcs share a sample: with n = 4 there are samples 0 to 8, and the second arc
    // uses 2, 3 and 4.
    const int M = 2 * n;
    std::vector<SPAposition> samples;
    samples.reserve(static_cast<std::size_t>(M) + 1);
    // Equal ends mean a full turn, sampled from parameter -pi to pi wherever the edge's own vertex
    // lies.
    if (is_equal(edge->start_pos(), edge->end_pos())) {
        for (int k = 0; k <= M; ++k)
            samples.push_back(ellipse.def().eval_position(-std::numbers::pi + 2.0 * std::numbers::pi * k / M));
    } else {
        // Along the edge itself, whichever way it runs on its curve.
        const double t0 = edge->start_param();
        const double t1 = edge->end_param();
        for (int k = 0; k <= M; ++k)
            samples.push_back(edge->eval_position(t0 + (t1 - t0) * k / M));
        // The exact vertices replace the evaluated ends, so the chain meets the neighbouring edges
        // without a rounding gap.
        samples.front() = edge->start_pos();
        samples.back() = edge->end_pos();
    }
    if (points_down(normal, T))
        std::reverse(samples.begin(), samples.end());
    for (int k = 0; k < n; ++k) {
        const SPAposition& s0 = samples[static_cast<std::size_t>(2 * k)];
        const SPAposition& s1 = samples[static_cast<std::size_t>(2 * k + 1)];
        const SPAposition& s2 = samples[static_cast<std::size_t>(2 * k + 2)];
        SPAposition c;
        SPAunit_vector arc_normal;
        double r = 0.0;
        // Samples that give no circle, such as collinear ones, become a chord, which keeps the
        // chain unbroken.
        if (find_circle_through_points(s0, s1, s2, c, arc_normal, r))
            add_arc(out, c, s0, s2, arc_normal, T);
        else
            add_line(out, s0, s2, T);
    }
}

void convert_ellipse_edge(EDGE* edge, int ellipseArcs, const SPAtransf& T, ENTITY_LIST& out)
{
    const auto& ellipse = *static_cast<const ELLIPSE*>(edge->geometry());
    SPAunit_vector normal = ellipse.normal();
    // A reversed edge runs against its curve; the negated normal keeps start to end
    // counter-clockwise about it, as the angle swap below expects.
    if (edge->sense() == REVERSED)
        normal = SPAunit_vector(-normal.x(), -normal.y(), -normal.z());
    const SPAposition start = edge->start_pos();
    const SPAposition end = edge->end_pos();
    if (!is_equal(ellipse.radius_ratio(), 1.0)) {
        convert_ellipse(edge, ellipse, normal, T, ellipseArcs, out);
        return;
    }
    const double radius = (ellipse.major_axis() * T).len();
    const SPAposition centre = ellipse.centre() * T;
    // Handled before the angles, since equal ends give equal angles and those cannot describe a
    // full circle.
    if (is_equal(start, end)) {
        if (EDGE* circle = make_circle_edge(centre, radius))
            out.add(circle);
        return;
    }
    double a0 = xy_angle(start * T - centre);
    double a1 = xy_angle(end * T - centre);
    if (points_down(normal, T))
        std::swap(a0, a1);
    if (EDGE* arc = make_xy_arc_edge(centre, radius, a0, a1))
        out.add(arc);
}

}  // namespace

}  // namespace export_contour

ENTITY_LIST BuildExportContour(ENTITY_LIST edges, SPAtransf T, int ellipseArcs, int splineMode, int splineSteps,
                               double tolerance, double maxRadius)
{
    ENTITY_LIST out;
    for (ENTITY* entity : edges) {
        if (!is_EDGE(entity))
            continue;
        auto* edge = static_cast<EDGE*>(entity);
        // Tested before the curve types, so a spline that is straight within the tolerance becomes
        // one line even when splineMode drops splines.
        if (is_edge_straight(edge, tolerance)) {
            export_contour::add_line(out, edge->start_pos(), edge->end_pos(), T);
        } else if (edge->geometry() != nullptr && is_ELLIPSE(edge->geometry())) {
            export_contour::convert_ellipse_edge(edge, ellipseArcs, T, out);
        } else if (edge->geometry() != nullptr && is_INTCURVE(edge->geometry())) {
            if (splineMode == spline_to_lines || splineMode == spline_to_arcs_and_lines)
                export_contour::convert_spline(edge, T, {splineMode, splineSteps, tolerance, maxRadius}, out);
        }
    }
    return out;
}

ENTITY_LIST build_export_contour(const ENTITY_LIST& edges, const SPAtransf& T, const ExportContourSettings& settings)
{
    return BuildExportContour(edges, T, settings.ellipse_arcs, settings.spline_mode, settings.spline_steps,
                              settings.tolerance, settings.max_radius);
}
