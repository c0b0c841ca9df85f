/*
 * Takes colour attributes off bodies and has the kernel merge their faces, redrawing through the
 * shell when asked. The part version lists the part's entities and hands each body to the body
 * version, which visits lumps and then faces. Null input changes nothing.
 */
#include "model/operations/body_cleanup.h"

#include "model/framework/find_attrib.h"
#include "model/neighbours/shell_neighbour.h"
#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/modeling/body_repair.h"
#include "platform/kernel/ops/listing.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"

namespace {

// Removes the colours of one lump or face, each entity in its own kernel
// block so that a failure keeps only that entity's colours. True when it
// had any.
bool remove_colours(ENTITY* entity)
{
    ATTRIB_RGB* rgb = find_first_attrib<ATTRIB_RGB>(entity);
    ATTRIB_COL* col = find_first_attrib<ATTRIB_COL>(entity);
    if (rgb == nullptr && col == nullptr)
        return false;
    (void)api_run([&] {
        if (rgb != nullptr)
            rgb->lose();
        if (col != nullptr)
            col->lose();
    });
    return true;
}

}  // namespace

void remove_part_colour_attributes(PART* part, bool redraw)
{
    if (part == nullptr)
        return;
    ENTITY_LIST entities;
    if (!api_part_entities(part, entities).ok())
        return;
    for (ENTITY* e : entities)
        if (is_BODY(e))
            remove_body_colour_attributes(static_cast<BODY*>(e), redraw);
}

void remove_body_colour_attributes(BODY* body, bool redraw)
{
    if (body == nullptr)
        return;
    bool removed = false;
    // A lump listing that fails only skips the lumps; the faces are still tried.
    for (auto list : {api_get_lumps, api_get_faces}) {
        ENTITY_LIST pieces;
        if (!list(body, pieces).ok())
            continue;
        // remove_colours stands left of the || so that it runs for each piece; the other way
        // round, the first success would short-circuit the rest.
        for (ENTITY* piece : pieces)
            removed = remove_colours(piece) || removed;
    }
    if (redraw && removed)
        (void)shell_neighbour().redraw_body(body, false);
}

bool merge_body_faces(BODY* body, bool redraw)
{
    if (body == nullptr || !api_clean_body(body).ok())
        return false;
    // Drawn again after a successful clean, even if no face was merged.
    if (redraw)
        (void)shell_neighbour().redraw_body(body, true);
    return true;
}
