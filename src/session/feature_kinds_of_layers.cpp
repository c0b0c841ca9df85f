#include "session/feature_kinds_of_layers.h"

#include "sketch/sketch_plane.h"

namespace session {

bool LayerFeatureKinds::is_sketch_plane(const ENTITY* e) { return ::is_sketch_plane(e); }

}  // namespace session
