/*
 * Joins the whole-model flag and the restore version into one test.
 */
#include "model/framework/model_links.h"

#include "model/framework/model_version.h"
#include "platform/kernel/sat/sat_io.h"

bool model_links_use_copy_list() { return get_whole_model_io() || restore_version_number() != 0; }
