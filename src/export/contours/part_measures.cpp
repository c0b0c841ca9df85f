#include "unfold/engine/contours/part_measures.h"

#include <algorithm>
#include <utility>

#include "model/part/smpart.h"
#include "platform/kernel/bb/kernel_errors.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"
#include "unfold/engine/contours/face_contours.h"
#include "unfold/engine/faces/face_queries.h"

namespace {

PartBodyUniter& installed()
{
    static PartBodyUniter uniter;
    return uniter;
}

}  // namespace

void install_part_body_uniter(PartBodyUniter uniter) { installed() = std::move(uniter); }

ENTITY_LIST compute_parts_box_area(const ENTITY_LIST& entities, SPAposition& low, SPAposition& high, double& area,
                                   double& thickness, bool bend_waist, double reduction, outcome* status)
{
    area = 0.0;
    thickness = 0.0;
    if (status != nullptr)
        *status = outcome();
    ENTITY_LIST bodies;
    for (ENTITY* e : entities) {
        if (!is_smpart(e))
            continue;
        auto* part = static_cast<smpart*>(e);
        thickness = part->get_Thickness();
        if (!installed()) {
            if (status != nullptr)
                *status = make_failure(KERN_NOT_AVAILABLE, "united part bodies are not available");
            continue;
        }
        BODY* body = installed()(part, bend_waist, reduction);
        if (body == nullptr)
            continue;
        const SPAtransf t = get_owner_transform(body);
        const SPAbox box = get_body_box(body, &t);
        ENTITY_LIST faces;
        if (api_get_faces(body, faces).ok() && faces.iteration_count() > 0) {
            SPAposition centroid;
            double face_area = 0.0;
            if (get_planar_face_properties(static_cast<FACE*>(faces.first()), centroid, face_area))
                area += face_area;
        }
        if (bodies.iteration_count() == 0) {
            low = box.low();
            high = box.high();
        } else {
            low = SPAposition(std::min(low.x(), box.low().x()), std::min(low.y(), box.low().y()), low.z());
            high = SPAposition(std::max(high.x(), box.high().x()), std::max(high.y(), box.high().y()), high.z());
        }
        bodies.add(body);
    }
    return bodies;
}
