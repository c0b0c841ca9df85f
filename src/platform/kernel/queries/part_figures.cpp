/*
 * Adds up boundary lengths and areas through the kernel's listing and measuring calls. Lengths are
 * gathered from the entity's faces, along each face's chain of loops, then round the coedges of
 * each loop. Both figures fall back to 0 on a null entity or a failed call.
 */
#include "platform/kernel/queries/part_figures.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/queries/measure.h"
#include "platform/kernel/topology/coedge.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"

namespace {

// The length of the wire the loop's edges make, walked in coedge order.
double loop_length(const LOOP* loop)
{
    double length = 0.0;
    const COEDGE* first = loop->start();
    const COEDGE* c = first;
    while (c != nullptr) {
        if (c->edge() != nullptr)
            length += c->edge()->length();
        // A closed loop ends on coming back to its first coedge, an open chain on a null next.
        c = c->next();
        if (c == first)
            break;
    }
    return length;
}

}  // namespace

double get_face_loops_length(ENTITY* entity, int& loop_count)
{
    loop_count = 0;
    ENTITY_LIST faces;
    if (entity == nullptr || !api_get_faces(entity, faces).ok())
        return 0.0;
    // An edge counts once per coedge, so one shared by two faces enters twice: a unit cube gives 6
    // loops and a total of 24, not 12.
    double total = 0.0;
    for (ENTITY* e : faces) {
        if (!is_FACE(e))
            continue;
        for (const LOOP* loop = static_cast<FACE*>(e)->loop(); loop != nullptr; loop = loop->next()) {
            if (loop->start() == nullptr)
                continue;
            total += loop_length(loop);
            ++loop_count;
        }
    }
    return total;
}

double get_entity_area(ENTITY* entity)
{
    double area = 0.0;
    double achieved = 0.0;
    return entity != nullptr && api_ent_area(entity, 0.001, area, achieved).ok() ? area : 0.0;
}
