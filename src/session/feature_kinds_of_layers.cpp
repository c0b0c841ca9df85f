#include "session/feature_kinds_of_layers.h"

namespace session {

}  // namespace session
