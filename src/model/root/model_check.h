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
