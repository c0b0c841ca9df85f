#pragma once

#include "platform/kernel/attribs/attrib_gen.h"
#include "platform/kernel/bb/outcome.h"

#include <string>
#include <string_view>

// Named attributes on entities, and entity names.

// Hangs a named attribute with a text, integer or real value on the entity
// and hands it out (when `made` is given). Further attributes of the same
// name may exist; callers that want one replace it (see below).
outcome api_add_generic_named_attribute(ENTITY* entity, std::string_view name, std::string_view value,
                                        ATTRIB_GEN_NAME** made = nullptr);
outcome api_add_generic_named_attribute(ENTITY* entity, std::string_view name, int value,
                                        ATTRIB_GEN_NAME** made = nullptr);
outcome api_add_generic_named_attribute(ENTITY* entity, std::string_view name, double value,
                                        ATTRIB_GEN_NAME** made = nullptr);

// The first named attribute with this name; found is null when there is none
// (which is not a failure).
outcome api_find_named_attribute(const ENTITY* entity, std::string_view name, ATTRIB_GEN_NAME*& found);

// Takes every named attribute with this name off the entity.
outcome api_remove_generic_named_attribute(ENTITY* entity, std::string_view name);

// The name under which programs of the kernel family store an entity's name.
inline constexpr const char* entity_name_attribute = "ATTRIB_XACIS_NAME";

// Sets the entity's name (a text attribute under entity_name_attribute,
// replacing an earlier one); an empty name takes it off.
outcome api_set_entity_name(ENTITY* entity, std::string_view name);
// The entity's name, "" when it has none.
std::string entity_name(const ENTITY* entity);
