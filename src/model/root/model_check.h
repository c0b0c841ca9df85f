#pragma once

#include "platform/kernel/bb/outcome.h"

class smpart_manager;
struct sat_restore_report;

// Checks the lists of a model read from a file before anything walks them:
// the part list, each feature list, the two history lists and the group
// tree must each be a chain without repeats whose links agree in both
// directions and whose ends are the stored first and last. The restore
// checks each pointer on its own; this catches links that are valid one by
// one but form loops or cross lists, which would make later walks run for
// ever. The document calls it after reading a model and refuses the file
// on failure; the message names the list and the entity's type, and given
// the report of the read that made the model, the line of its record too:
// "line 12: part list: smpart met twice".
outcome check_model_structure(const smpart_manager* root, const sat_restore_report* read = nullptr);

// A further check of a model just read, added by the layers whose entities
// the file holds beside the model root (pipes); a failure refuses the file
// like a failure of check_model_structure. The report gives every restored
// entity with the line of its record.
using restored_model_check = outcome (*)(const sat_restore_report& read);
void add_restored_model_check(restored_model_check check);
// Runs every added check; the first failure is the answer.
outcome run_restored_model_checks(const sat_restore_report& read);
