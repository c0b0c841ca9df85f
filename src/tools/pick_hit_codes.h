#pragma once
// A view's hit as the single pick weighs it: the face or edge with the type
// code the model attached to it (side face, main face, thickness edge, ...)
// and its owning body with that body's code, so that the pick's filters,
// its preference for thickness edges and its whole-body pick of special
// bodies see what the model says each entity is.

#include "tools/single_pick.h"

class ENTITY;

// `top` is the entity the view holds for the hit; it stands for the body
// when the hit entity belongs to none (a free edge or face).
PickHit pick_hit_of(ENTITY* entity, bool is_edge, double depth, ENTITY* top);
