#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

class BODY;

// The enclosed volume and its centroid of a solid body, in the body's own
// coordinates; sheet lumps enclose nothing and add 0.
outcome api_body_volume(BODY* body, double& volume, SPAposition* centroid = nullptr);
