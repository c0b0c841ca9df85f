#pragma once
// A kernel body taken out through a STEP file and back the way the
// application imports one: written by the exchange export through the
// translator, read back by the translator into SAT text and restored.

#include <string>

class BODY;

// The body read back from the STEP file; null with error set when a step
// fails. The STEP file is removed afterwards.
BODY* through_step_file(BODY* body, std::string& error);
