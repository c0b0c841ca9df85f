#pragma once

// Journalled creation of the model's own entities: each operation runs in
// its own transaction, makes the object with its constructor (which links it
// into the model), hands it back through the out-parameter and returns the
// transaction's outcome. A failed operation leaves the model as it was and
// the out-parameter as the caller set it. No operation records undo events
// or regenerates: callers do.

#include "platform/kernel/bb/outcome.h"

#include <string>

class smpart_manager;
class smpart;
class group;
class view_config;

// A new model root with its history manager and its group manager
// ("Korvane Group Manager").
outcome api_qvl_create_smpart_manager(smpart_manager** out);
// A new part at the end of the model's part list, named from "SMpart" and
// made unique among the model's parts, with the given material.
outcome api_qvl_create_smpart(smpart_manager* root, smpart** out, double thickness, double inner_radius,
                              std::string material);
// A group with exactly the given name (not made unique), linked nowhere.
outcome api_qvl_create_group(std::string name, group** out);
outcome api_qvl_create_view_config(view_config** out);
