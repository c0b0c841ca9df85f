#pragma once

// Solving a free dimension system once, and keeping a solve from
// regenerating a part that is already being regenerated further up the
// call chain (two stored systems that drive each other's parts would
// otherwise regenerate one another for ever).

#include "dimensions/systems/secant_solve.h"

#include <functional>
#include <vector>

namespace dimensions {

struct free_solve_hooks {
    // Regenerates the driven part with the system inserted, so that the
    // part's passes run the solve steps.
    std::function<void()> regenerate_solving;
    // Regenerates the driven part without the system.
    std::function<void()> regenerate_plain;
};

// Solves once. Succeeds only when the measured value reaches the wanted
// one; otherwise the driven value it had before is restored and the part
// regenerated with it. A system that already measures the wanted value is
// nudged first (driven value × 1.01) so the solve has something to move.
bool solve_free_system(solve_target& target, secant_solve& solve, double wanted, const free_solve_hooks& hooks);

// The parts being regenerated right now, innermost last.
class regenerating_parts {
public:
    static bool contains(const void* part);
    // Parts a solve did not regenerate because they were already under way;
    // cleared by the caller once reported.
    static const std::vector<const void*>& skipped();
    static void clear_skipped();
    // Runs `regenerate` for `part` unless it is already being regenerated;
    // then notes the part as skipped and answers false.
    static bool regenerate_guarded(const void* part, const std::function<void()>& regenerate);

    // Marks a part as regenerating for its lifetime.
    class scope {
    public:
        explicit scope(const void* part);
        ~scope();
        scope(const scope&) = delete;
        scope& operator=(const scope&) = delete;
    };
};

}  // namespace dimensions
