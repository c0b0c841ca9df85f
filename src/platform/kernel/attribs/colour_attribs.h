#pragma once

#include "platform/kernel/bb/outcome.h"

class ENTITY;

// Colours of entities as RGB attributes, each component from 0 to 1.

// Gives the entity the colour, replacing an RGB colour it had.
outcome api_rh_set_entity_rgb(ENTITY* entity, double red, double green, double blue);

// The entity's colour: its RGB attribute, else its colour index. With
// inherit, a face, shell or lump without a colour of its own takes the
// colour of its shell, lump or body. found says whether any colour applied;
// the components are left alone when none did.
outcome api_rh_get_entity_rgb(const ENTITY* entity, double& red, double& green, double& blue, bool inherit,
                              bool& found);

// Takes the entity's RGB and colour-index attributes off (every one of each).
outcome api_rh_remove_entity_rgb(ENTITY* entity);
