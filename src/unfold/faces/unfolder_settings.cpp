/*
 * Forwards to the geometry model's options, keeping no copy here.
 */
#include "unfold/faces/unfolder_settings.h"

#include "unfold/geometry/ge_tolerances.h"

const COptionsUnfolder& unfolder_settings() { return ge_unfolder_options(); }
