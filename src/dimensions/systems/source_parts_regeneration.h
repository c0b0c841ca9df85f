#pragma once

// Before a solve step measures, the parts its frame and its measured point
// are taken from are brought up to date (they may follow the driven part).
// Two stored systems that drive each other's parts would regenerate one
// another for ever: a part already being regenerated further up is not
// regenerated again, and the regeneration reports it.

#include <string>

class smpart;

namespace dimensions {

// What the regeneration reports for a part a solve did not regenerate again.
std::string mutual_solve_message(const smpart* skipped);

// Regenerates the part through the installed pass (so that what its stages
// meet is shown when no regeneration further up collects it), unless it is
// already being regenerated further up: then the running regeneration
// reports it and the answer is false.
bool regenerate_part_guarded(smpart* part);

// Regenerates `origin_part` and then `measured_part` unless either is the
// driven part or already done; nothing when one of the three is missing.
// While it runs, the driven part counts as being regenerated.
void regenerate_source_parts(smpart* driven_part, smpart* origin_part, smpart* measured_part);

}  // namespace dimensions
