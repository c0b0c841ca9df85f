/*
 * Accumulates box, face area and thickness over a series of flat bodies. Both entry points reset
 * area and thickness, then feed each body to one shared helper, which uses the still empty result
 * list to recognise the first body. Without any body, low and high keep the caller's values.
 */
#include "export/contours/part_measures.h"

#include <algorithm>

#include "export/contours/face_contours.h"
#include "model/part/smpart.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "unfold/faces/face_queries.h"

namespace {

// Adds the body to bodies, its first face's area to area, and its box to
// low and high (the first body's box sets them, later ones widen X and Y).
void add_body_measures(BODY* body, ENTITY_LIST& bodies, SPAposition& low, SPAposition& high, double& area)
{
    const SPAtransf t = get_owner_transform(body);
    const SPAbox box = get_body_box(body, &t);
    ENTITY_LIST faces;
    // A body whose first face cannot be measured adds no area but still counts for the box and the
    // returned list.
    if (api_get_faces(body, faces).ok() && faces.iteration_count() > 0) {
        SPAposition centroid;
        double face_area = 0.0;
        if (get_planar_face_properties(static_cast<FACE*>(faces.first()), centroid, face_area))
            area += face_area;
    }
    // This test must come before the body is added below, or the first box would be merged with
    // unset corners.
    if (bodies.iteration_count() == 0) {
        low = box.low();
        high = box.high();
    } else {
        // Z stays that of the first body. Boxes (0,0,0)-(10,5,2) and (-3,1,-1)-(8,9,4) give low
        // (-3,0,0) and high (10,9,2).
        low = SPAposition(std::min(low.x(), box.low().x()), std::min(low.y(), box.low().y()), low.z());
        high = SPAposition(std::max(high.x(), box.high().x()), std::max(high.y(), box.high().y()), high.z());
    }
    bodies.add(body);
}

}  // namespace

ENTITY_LIST compute_parts_box_area(const ENTITY_LIST& entities, SPAposition& low, SPAposition& high, double& area,
                                   double& thickness, bool bend_waist, double reduction)
{
    area = 0.0;
    thickness = 0.0;
    ENTITY_LIST bodies;
    for (ENTITY* e : entities) {
        if (!is_smpart(e))
            continue;
        auto* part = static_cast<smpart*>(e);
        // Set before the body is known, so the last part decides the thickness even if it yields
        // no body.
        thickness = part->get_Thickness();
        if (BODY* body = part->unite_Bodies(bend_waist, reduction))
            add_body_measures(body, bodies, low, high, area);
    }
    return bodies;
}

ENTITY_LIST measure_part_bodies(const std::vector<PartBody>& parts, SPAposition& low, SPAposition& high, double& area,
                                double& thickness)
{
    area = 0.0;
    thickness = 0.0;
    ENTITY_LIST bodies;
    for (const PartBody& part : parts) {
        thickness = part.thickness;
        if (part.body != nullptr)
            add_body_measures(part.body, bodies, low, high, area);
    }
    return bodies;
}
