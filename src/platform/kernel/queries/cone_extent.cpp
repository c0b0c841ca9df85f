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

namespace {

constexpr double far_away = 1e12;

}  // namespace

bool get_cone_face_axis_extent(FACE* face, ConeAxisExtent& extent)
{
    if (face == nullptr || face->geometry() == nullptr || !is_CONE(face->geometry()))
        return false;
    const cone& c = static_cast<const CONE*>(face->geometry())->def();
    const SPAtransf t = get_owner_body_transf(face);
    const SPAposition centre = c.base.centre * t;
    const SPAvector major = c.base.major_axis * t;
    const SPAunit_vector axis = normalise(SPAvector(c.base.normal) * t);
    const double radius = major.len();
    ENTITY_LIST edges;
    if (!api_get_edges(face, edges).ok())
        return false;

    // Axial distances are measured back from a point far along +axis, so the
    // largest is the low end and the smallest the high end.
    const SPAposition far_point = centre + axis * far_away;
    double largest_axial = 0.0;
    double smallest_axial = 100.0 * (far_point - centre).len();
    double largest_radial = 0.0;
    double smallest_radial = radius + far_away;
    SPAposition low_end, high_end, widest, narrowest;
    for (ENTITY* e : edges) {
        if (!is_EDGE(e))
            continue;
        std::vector<SPAposition> samples;
        sample_edge_divisions(e, 4, samples);
        for (const SPAposition& local : samples) {
            const SPAposition p = local * t;
            const SPAposition foot = centre + axis * ((p - centre) % axis);
            const double radial = (p - foot).len();
            const double axial = (far_point - foot).len();
            if (axial > largest_axial) {
                largest_axial = axial;
                low_end = foot;
            }
            if (axial < smallest_axial) {
                smallest_axial = axial;
                high_end = foot;
            }
            if (radial > largest_radial) {
                largest_radial = radial;
                widest = foot;
            }
            if (radial < smallest_radial) {
                smallest_radial = radial;
                narrowest = foot;
            }
        }
    }
    extent.low_end = low_end;
    extent.high_end = high_end;
    extent.has_apex = std::fabs(c.cosine_angle - 1.0) >= 1e-8 && std::fabs(c.cosine_angle + 1.0) >= 1e-8;
    if (extent.has_apex) {
        // The apex lies beyond the narrow end whichever way the cone's
        // cosine is signed (a cone turned inside out has a negative one),
        // so the half angle is taken below 90 degrees.
        const double half_angle = std::acos(std::fabs(c.cosine_angle));
        const SPAunit_vector towards_apex = normalise(narrowest - widest);
        extent.apex = centre + towards_apex * (radius / std::tan(half_angle));
    }
    return true;
}
