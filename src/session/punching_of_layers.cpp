/*
 * Makes a punch tool library entity through the modelling call and answers null when that call
 * fails.
 */
#include "session/punching_of_layers.h"

#include "punch/punch_tool_library_entity.h"

namespace session {

ENTITY* PunchingOfLayers::create_punch_tool_library()
{
    punch_tool_library_entity* made = nullptr;
    if (!api_qvl_create_punch_tool_library(&made).ok())
        return nullptr;
    return made;
}

}  // namespace session
