/*
 * Finds the circle behind a kernel edge in two ways. A closed spline is sampled, a circle is
 * fitted through three of the samples, all samples are measured against it, and a temporary kernel
 * edge then supplies the results. An open arc is read straight from its own curve, without
 * sampling. Both ways share one radius-ratio test and one rule for turning the normal of a
 * reversed edge, and they write the outputs only after the edge has passed.
 */
#include "geometry/circles/circular_edges.h"

#include <cmath>
#include <vector>

#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/make_edges.h"
#include "platform/kernel/queries/edge_queries.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "geometry/circles/circle_constructions.h"

namespace {

constexpr int circle_samples = 24;
// An ellipse whose radius ratio is within this of 1 is a circle.
constexpr double circular_edge_zero_length = 1e-8;

const ELLIPSE* circular_curve(const EDGE* edge)
{
    if (edge == nullptr || edge->geometry() == nullptr || !is_ELLIPSE(edge->geometry()))
        return nullptr;
    const auto* ellipse = static_cast<const ELLIPSE*>(edge->geometry());
    return std::fabs(ellipse->radius_ratio() - 1.0) < circular_edge_zero_length ? ellipse : nullptr;
}

SPAunit_vector turning_with(const EDGE* edge, const SPAunit_vector& n)
{
    return edge->sense() == REVERSED ? SPAunit_vector(-n.x(), -n.y(), -n.z()) : n;
}

}  // namespace

bool fit_circle_to_closed_edge(EDGE* edge, double tol, SPAposition& centre, SPAunit_vector& normal, double& radius)
{
    if (edge == nullptr || edge->geometry() == nullptr || !is_INTCURVE(edge->geometry()))
        return false;
    std::vector<SPAposition> samples;
    sample_edge_points(edge, circle_samples, samples);
    if (samples.size() < 2 || !is_equal(samples.front(), samples.back()))
        return false;
    // The circle through three samples a third of the way apart; every
    // sample must lie within tol of it.
    const std::size_t n = samples.size();
    const SPAposition& first = samples[0];
    const SPAposition& second = samples[n / 3];
    const SPAposition& third = samples[2 * n / 3];
    SPAposition fitted_centre;
    SPAunit_vector fitted_normal;
    double fitted_radius = 0.0;
    if (!find_circle_through_points(first, second, third, fitted_centre, fitted_normal, fitted_radius))
        return false;
    for (const SPAposition& p : samples) {
        const SPAvector radial = p - fitted_centre;
        // The distance alone would miss a sample off the plane: with radius 5 and tol 0.01, a
        // point 0.1 above the circle is 5.001 from the centre and passes the first test, but its
        // height of 0.1 fails the second. A tol of zero rejects every edge, since equality already
        // fails.
        if (std::fabs(radial.len() - fitted_radius) >= tol || std::fabs(radial % fitted_normal) >= tol)
            return false;
    }

    // The kernel makes the circle through the three samples; its own
    // equation gives the centre, normal and radius.
    EDGE* circle = nullptr;
    if (!api_curve_arc_3pt(first, second, third, true, circle).ok() || circle == nullptr)
        return false;
    const ELLIPSE* ellipse = circular_curve(circle);
    const bool found = ellipse != nullptr;
    if (found) {
        centre = ellipse->centre();
        normal = turning_with(edge, ellipse->normal());
        radius = ellipse->major_axis().len();
    }
    // The ellipse belongs to this temporary edge, so the edge may go only after centre, normal and
    // radius have been read.
    api_delent(circle);
    return found;
}

bool is_edge_open_circular_arc(const ENTITY* entity)
{
    if (entity == nullptr || !is_EDGE(entity))
        return false;
    const auto* edge = static_cast<const EDGE*>(entity);
    // A full circle ends here because its ends meet; fit_circle_to_closed_edge does not take it
    // either unless its curve is a spline.
    if (is_equal(edge->start_pos(), edge->end_pos()))
        return false;
    return circular_curve(edge) != nullptr;
}

bool get_open_circular_arc_data(EDGE* edge, SPAposition& centre, SPAunit_vector& normal, SPAvector& major_axis)
{
    if (!is_edge_open_circular_arc(edge))
        return false;
    // Cannot be null here, because is_edge_open_circular_arc has just made the same call.
    const ELLIPSE* ellipse = circular_curve(edge);
    centre = ellipse->centre();
    normal = turning_with(edge, ellipse->normal());
    major_axis = ellipse->major_axis();
    return true;
}
