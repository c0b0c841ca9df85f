#pragma once

// The names feature parameters show under in dimension texts and value
// dialogs.

#include <string>

#include "model/framework/interface_types.h"

// Empty for a parameter that has no display name.
std::string get_parameter_name(ParameterId id);
