#pragma once

class entity_qvl;

// The model root of the active document, which the shell owns. The shell
// installs the lookup when it starts; until then there is no active model
// root and callers that need one report "not available".
using active_model_root_lookup = entity_qvl* (*)();
void set_active_model_root_lookup(active_model_root_lookup lookup);
// Null when no lookup is installed or there is no active document.
entity_qvl* find_active_model_root();
