#pragma once

// The segment chains of the pipes a model file held, checked after the read
// has rebuilt them: each must run from its head to its tail without a
// repeat, its links must agree both ways and every segment must be in its
// owner's chain (a chain that loops, or a segment naming another owner,
// would make the erase or a listing run for ever or miss bodies).

#include "platform/kernel/bb/outcome.h"

struct sat_restore_report;

namespace pipes {

// A failure names the line of the record at fault: "line 12: pipe segment
// chain: ...".
outcome check_restored_pipe_chains(const sat_restore_report& read);

}  // namespace pipes
