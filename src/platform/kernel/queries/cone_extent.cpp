#include "platform/kernel/queries/cone_extent.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/geometry/cone.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/owner_transform.h"
#include "platform/kernel/queries/edge_parameters.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

#include <cmath>
#include <vector>

bool get_cone_axis_extent_of_points(const ConeAxisFrame& frame, const std::vector<SPAposition>& points,
                                    ConeAxisExtent& extent)
{
    if (points.empty())
        return false;
    // Positions along the axis are signed distances from the centre: the
    // least is the low end, the greatest the high end.
    const SPAposition& centre = frame.centre;
    const SPAunit_vector& axis = frame.axis;
    double lowest = 0.0, highest = 0.0, widest_radial = 0.0, narrowest_radial = 0.0;
    SPAposition low_end, high_end, widest, narrowest;
    bool first = true;
    for (const SPAposition& p : points) {
        const double along = (p - centre) % axis;
        const SPAposition foot = centre + axis * along;
        const double radial = (p - foot).len();
        if (first || along < lowest) {
            lowest = along;
            low_end = foot;
        }
        if (first || along > highest) {
            highest = along;
            high_end = foot;
        }
        if (first || radial > widest_radial) {
            widest_radial = radial;
            widest = foot;
        }
        if (first || radial < narrowest_radial) {
            narrowest_radial = radial;
            narrowest = foot;
        }
        first = false;
    }
    extent.low_end = low_end;
    extent.high_end = high_end;
    extent.has_apex = std::fabs(frame.cosine - 1.0) >= 1e-8 && std::fabs(frame.cosine + 1.0) >= 1e-8;
    if (extent.has_apex) {
        // The apex lies beyond the narrow end whichever way the cone's
        // cosine is signed (a cone turned inside out has a negative one),
        // so the half angle is taken below 90 degrees.
        const double half_angle = std::acos(std::fabs(frame.cosine));
        const SPAunit_vector towards_apex = normalise(narrowest - widest);
        extent.apex = centre + towards_apex * (frame.base_radius / std::tan(half_angle));
    }
    return true;
}

bool get_cone_face_axis_extent(FACE* face, ConeAxisExtent& extent)
{
    if (face == nullptr || face->geometry() == nullptr || !is_CONE(face->geometry()))
        return false;
    const cone& c = static_cast<const CONE*>(face->geometry())->def();
    const SPAtransf t = get_owner_body_transf(face);
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok())
        return false;
    std::vector<SPAposition> points;
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        std::vector<SPAposition> samples;
        sample_edge_divisions(e, 4, samples);
        for (const SPAposition& local : samples)
            points.push_back(local * t);
    }
    const ConeAxisFrame frame{c.base.centre * t, normalise(SPAvector(c.base.normal) * t), (c.base.major_axis * t).len(),
                              c.cosine_angle};
    // A face without edges keeps the ends it was given.
    get_cone_axis_extent_of_points(frame, points, extent);
    return true;
}
