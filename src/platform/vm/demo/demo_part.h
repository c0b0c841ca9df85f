#pragma once

#include "platform/vm/display/mesh.h"

// The faces and edges of an L-shaped bent plate, as the faceter would deliver
// them: each face and edge tagged with a stand-in entity key.
vm_mesh make_demo_bracket(double width, double leg, double thickness);

// Stand-in entity keys: never dereferenced, only compared.
ENTITY* demo_entity_key(int n);
