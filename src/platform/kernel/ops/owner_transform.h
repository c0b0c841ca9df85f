#pragma once

#include "platform/kernel/math/spa_transf.h"

class ENTITY;

// The transform of the body that owns the entity (the entity itself when it
// is a body): what takes its coordinates into model space. The identity for
// null, unowned entities and bodies without a transform.
SPAtransf get_owner_body_transf(const ENTITY* entity);
