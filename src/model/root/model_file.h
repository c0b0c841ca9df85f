#pragma once

// Opening a model file: SAT text whose model root (smpart_manager) states the
// model version that decides which fields every record of the system holds.

#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/bb/outcome.h"

class ENTITY_LIST;
class smpart_manager;

// Reads a model in one call: takes the model version from the root's record
// first, reads every record by it with the whole-model flag set, and checks
// the model's lists (model_check.h). root receives the model root and all,
// when given, every restored entity in file order; top_level, when given, the
// file's top-level entities (the root and what was saved beside it, such as
// the document's imported bodies). On failure nothing stays restored, root
// is null and the message names the fault.
outcome api_open_model_text(std::string_view text, smpart_manager*& root, ENTITY_LIST* all = nullptr,
                            ENTITY_LIST* top_level = nullptr);
outcome api_open_model(const std::string& file_name, smpart_manager*& root, ENTITY_LIST* all = nullptr);

// The model version the root record of the text states (model_root_version.h);
// nothing when the text holds no root record or its version is not one this
// system reads.
std::optional<int> stated_model_version(std::string_view text);
