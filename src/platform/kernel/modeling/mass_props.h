#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

class BODY;

// The enclosed volume and its centroid of a solid body, in the body's own
// coordinates; sheet lumps enclose nothing and add 0. Without a centroid
// asked for, a body of the faces closed_form_volume.h covers (planes,
// cylinders) is measured exactly, any other integrated to 1e-9 of its
// volume.
outcome api_body_volume(BODY* body, double& volume, SPAposition* centroid = nullptr);
