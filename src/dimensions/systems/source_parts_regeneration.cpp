/*
 * Regenerates the parts a solve step measures from, origin part before measured part, and keeps
 * mutually driving systems from recursing without end. The set of parts under way in
 * regenerating_parts is shared by nested solves.
 */
#include "dimensions/systems/source_parts_regeneration.h"

#include "dimensions/systems/system_solving.h"
#include "model/objects/part_regeneration.h"
#include "model/objects/regeneration_report.h"
#include "model/part/smpart.h"

#include <optional>

namespace dimensions {

std::string mutual_solve_message(const smpart* skipped)
{
    return "Two dimension systems drive each other's parts: part \"" + skipped->get_SMPartName() +
           "\" was already being regenerated, so a dimension system was solved without regenerating it again.";
}

bool regenerate_part_guarded(smpart* part)
{
    // False means the part was already under way and the lambda did not regenerate it; the skip is
    // then reported and cleared.
    const bool done =
        regenerating_parts::regenerate_guarded(part, [part] { (void)PartRegeneration().regenerate_part(part); });
    if (!done) {
        report_regeneration_problem(mutual_solve_message(part));
        regenerating_parts::clear_skipped();
    }
    return done;
}

void regenerate_source_parts(smpart* driven_part, smpart* origin_part, smpart* measured_part)
{
    if (driven_part == nullptr || origin_part == nullptr || measured_part == nullptr) return;
    // The step runs inside the driven part's regeneration; a solve further
    // down that comes back to that part must find it under way.
    std::optional<regenerating_parts::scope> driven_running;
    // The scope is entered only when the part is not yet listed, and it lasts to the end of the
    // function, so it covers both regenerations below.
    if (!regenerating_parts::contains(driven_part)) driven_running.emplace(driven_part);
    if (origin_part != driven_part) (void)regenerate_part_guarded(origin_part);
    // The second comparison keeps a part that supplies both the frame and the point from being
    // regenerated twice.
    if (measured_part != driven_part && measured_part != origin_part) (void)regenerate_part_guarded(measured_part);
}

}  // namespace dimensions
