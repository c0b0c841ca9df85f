/*
 * Makes the bracket from two blocks and a cylinder with kernel booleans, and words a picked face
 * or edge as text. A failed boolean is reported in the note and the work goes on with what is
 * left, so the result holds one body, two, or none if a starting solid is missing.
 */
#include "apps/vm_demo/demo_part.h"

#include "platform/kernel/modeling/booleans.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/ops/make_bodies.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/curve_entity.h"
#include "platform/kernel/topology/edge.h"
#include "platform/kernel/topology/face.h"
#include "platform/kernel/topology/surface_entity.h"

namespace {
// Returns null when the kernel refuses the block, so the caller can test all its solids at once.
BODY* block(const SPAposition& low, const SPAposition& high)
{
    BODY* body = nullptr;
    return api_solid_block(low, high, body).ok() ? body : nullptr;
}
}  // namespace

std::vector<BODY*> make_demo_bracket(double width, double leg, double thickness, std::string* note)
{
    BODY* base = block({0, 0, 0}, {leg, width, thickness});
    // The flange starts at the top of the base, so the two touch without overlapping: with leg 80
    // and thickness 3 it runs from z 3 to 80.
    BODY* flange = block({0, 0, thickness}, {thickness, width, leg});
    BODY* drill = nullptr;
    // The drill sticks out 1 beyond both sides of the base, so its ends do not lie in the base's
    // faces. With leg 80, width 120 and thickness 3 it runs from z -1 to 4 at x 48, y 60, with
    // radius 13.3.
    api_solid_cylinder_cone({leg * 0.6, width / 2, -1}, {leg * 0.6, width / 2, thickness + 1}, leg / 6, leg / 6,
                            leg / 6, nullptr, drill);
    if (!base || !flange || !drill) {
        if (note)
            *note = "the kernel could not make the plates";
        for (BODY* b : {base, flange, drill})
            if (b)
                api_del_entity(b);
        return {};
    }
    // Each boolean consumes its tool on success and changes nothing on failure.
    const outcome hole = api_subtract(drill, base);
    if (!hole.ok()) {
        // The failed subtraction left the drill alive, so it is deleted here; the base goes on
        // without a hole.
        api_del_entity(drill);
        if (note)
            *note = "no hole: " + hole.message();
    }
    const outcome joined = api_unite(flange, base);
    if (!joined.ok()) {
        // Appends, so an earlier "no hole" message is kept and the two are parted by a semicolon.
        if (note)
            *note += (note->empty() ? "" : "; ") + std::string("two bodies: ") + joined.message();
        return {base, flange};
    }
    // The union lives on in base; flange was consumed and must not be used again.
    return {base};
}

std::string describe_demo_entity(ENTITY* entity)
{
    if (!entity || !(is_FACE(entity) || is_EDGE(entity)))
        return {};
    ENTITY_LIST siblings;
    ENTITY* body = nullptr;
    const bool face = is_FACE(entity);
    if (!api_get_owner(entity, body).ok() ||
        !(face ? api_get_faces(body, siblings) : api_get_edges(body, siblings)).ok())
        return {};
    const ENTITY* geometry = face ? static_cast<const ENTITY*>(static_cast<FACE*>(entity)->geometry())
                                  : static_cast<const ENTITY*>(static_cast<EDGE*>(entity)->geometry());
    // The lookup counts from 0, hence the 1 added for the reader.
    std::string text = std::string(face ? "face " : "edge ") + std::to_string(siblings.lookup(entity) + 1) + " of " +
                       std::to_string(siblings.iteration_count());
    if (geometry)
        text += std::string(" (") + geometry->type_name() + ")";
    return text;
}
