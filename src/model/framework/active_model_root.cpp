/*
 * Asks the root in the slot afresh on each call.
 */
#include "model/framework/active_model_root.h"

entity_qvl* find_active_model_root() { return NeighbourSlot<ActiveModelRoot>::get().find(); }
