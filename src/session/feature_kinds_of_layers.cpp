#include "session/feature_kinds_of_layers.h"

#include "pipes/pipe_entities.h"

namespace session {

bool LayerFeatureKinds::is_pipe(const ENTITY* entity)
{
    return pipes::is_pipe(entity) || pipes::is_pipe_segment(entity);
}

}  // namespace session
