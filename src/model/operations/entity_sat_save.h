#pragma once

// One entity written on its own as a SAT text file (a face or body handed
// to another program, or kept to look at).

#include <string>

class ENTITY;

// Writes the entity alone into the file at path (replacing it), under the
// product id "Korvane for Windows" in millimetres; the header of later saves
// is left as it was. False when the file cannot be created or the save
// fails (the file then stays as far as it was written).
bool save_entity_sat(ENTITY* entity, const std::string& path);
