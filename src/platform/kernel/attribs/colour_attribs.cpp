/*
 * Sets, reads and removes the colour of an entity through the attributes hanging on it. Writing
 * and removing run inside api_run, so a failure part way is rolled back and returned as a failed
 * outcome; reading opens no transaction. A read tries the entity itself with own_colour and, when
 * inheriting, climbs with colour_parent until a colour turns up or the chain ends.
 */
#include "platform/kernel/attribs/colour_attribs.h"

#include "platform/kernel/attribs/attrib_st.h"
#include "platform/kernel/attribs/colour_component.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/topology/body.h"
#include "platform/kernel/topology/face.h"

#include <algorithm>
#include <cmath>

namespace {

// The entity a colour is inherited from: face to shell, shell to lump, lump
// to body. Other entities inherit nothing.
const ENTITY* colour_parent(const ENTITY* e)
{
    if (is_FACE(e))
        return static_cast<const FACE*>(e)->shell();
    if (is_SHELL(e))
        return static_cast<const SHELL*>(e)->lump();
    if (is_LUMP(e))
        return static_cast<const LUMP*>(e)->body();
    return nullptr;
}

bool own_colour(const ENTITY* e, double& red, double& green, double& blue)
{
    if (const ATTRIB_RGB* rgb = find_rgb_attrib(e)) {
        // A file may hold components outside 0..1; the attribute keeps them
        // as written, callers get them clamped (exchange writers refuse others).
        red = clamped_colour_component(rgb->red());
        green = clamped_colour_component(rgb->green());
        blue = clamped_colour_component(rgb->blue());
        return true;
    }
    // An index outside 0..7, say 9, gives false here, so an inheriting read goes on to the parent.
    if (const ATTRIB_COL* col = find_col_attrib(e))
        return colour_index_to_rgb(col->colour(), red, green, blue);
    return false;
}

}  // namespace

outcome api_rh_set_entity_rgb(ENTITY* entity, double red, double green, double blue)
{
    if (entity == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no entity to colour");
    // An RGB attribute already there is changed in place, so repeated calls do not pile up more. A
    // colour index stays on, hidden because own_colour tries RGB first.
    return api_run([&] {
        if (ATTRIB_RGB* rgb = find_rgb_attrib(entity))
            rgb->set_colour(red, green, blue);
        else
            new ATTRIB_RGB(entity, red, green, blue);
    });
}

outcome api_rh_get_entity_rgb(const ENTITY* entity, double& red, double& green, double& blue, bool inherit, bool& found)
{
    found = false;
    if (entity == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no entity to read a colour from");
    for (const ENTITY* e = entity; e != nullptr; e = inherit ? colour_parent(e) : nullptr) {
        if (own_colour(e, red, green, blue)) {
            found = true;
            break;
        }
    }
    return outcome();
}

outcome api_rh_remove_entity_rgb(ENTITY* entity)
{
    if (entity == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no entity to take the colour off");
    return api_run([&] {
        // Both kinds must go: with the index left on, own_colour would still report a colour.
        while (ATTRIB_RGB* rgb = find_rgb_attrib(entity))
            rgb->lose();
        while (ATTRIB_COL* col = find_col_attrib(entity))
            col->lose();
    });
}
