#pragma once

// The reference dimensions a model file held, checked after the read has
// rebuilt them and before anything walks them: the manager's list must run
// from its first to its last dimension without a repeat, its links must
// agree both ways, every dimension in it must name the manager, and every
// end point and plane must name the dimension that holds it. A list that
// loops would make the rebuild after every regeneration run for ever.

#include "platform/kernel/bb/outcome.h"

struct sat_restore_report;

namespace dimensions {

// A failure names the line of the record at fault: "line 12: reference
// dimension list: ...".
outcome check_restored_reference_dimensions(const sat_restore_report& read);

}  // namespace dimensions
