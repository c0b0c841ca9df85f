/*
 * Answers a body's thickness from the pipe found for it, or nothing when the body has no pipe.
 */
#include "session/pipe_thickness_of_layers.h"

#include "pipes/pipe_entities.h"

namespace session {

std::optional<double> PipeThicknessOfLayers::pipe_thickness_of_body(const BODY* body)
{
    if (const pipes::pipe* owner = pipes::pipe_of_body(body))
        return owner->get_Thickness();
    return std::nullopt;
}

}  // namespace session
