#pragma once

class smpart_manager;

// The model root of the active document (the shell's lookup, see
// model/framework/active_model_root.h), none without one.
smpart_manager* get_active_smpart_manager();
