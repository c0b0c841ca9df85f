#pragma once

// Small helpers on lists of model entities for the feature, part and
// sketch-plane commands.

#include "platform/kernel/entity/entity_list.h"

#include <string>

// Adds every entity of source to target (each entity stays in it once).
void append_entity_list(ENTITY_LIST& target, const ENTITY_LIST& source);

// Marks every model entity of the list invalid (or valid again); kernel
// entities in it are passed over.
void set_invalid_on_list(const ENTITY_LIST& entities, bool invalid);

// Takes a list and a text off a command's hands at its end: both are
// released here and nothing else happens.
void discard_entity_list_and_text(ENTITY_LIST entities, std::string text);
