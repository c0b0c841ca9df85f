#include "model/framework/active_model_root.h"

namespace {
active_model_root_lookup installed_lookup = nullptr;
}

void set_active_model_root_lookup(active_model_root_lookup lookup) { installed_lookup = lookup; }

entity_qvl* find_active_model_root() { return installed_lookup != nullptr ? installed_lookup() : nullptr; }
