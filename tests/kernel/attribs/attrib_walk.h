#pragma once

#include "platform/kernel/entity/entity_list.h"

#include <string>
#include <vector>

class ATTRIB;
class ATTRIB_GEN_NAME;

// Every attribute reachable from the entity (through topology, geometry and
// attribute chains), in walk order.
std::vector<ATTRIB*> reachable_attribs(ENTITY* start);

// Restores SAT text (with its header) and answers the first top-level entity.
ENTITY* restore_first(const std::string& text);

// The SAT text of the entity saved at the given version.
std::string save_to_text(ENTITY* e, int version);

// Saves at the given version and reads back; the first top-level entity.
ENTITY* save_and_restore(ENTITY* e, int version);

std::string read_text_file(const std::string& path);
