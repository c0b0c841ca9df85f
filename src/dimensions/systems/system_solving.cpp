/*
 * Solves a free system through regeneration hooks, and tracks which parts are being regenerated so
 * that nested calls cannot loop. The two halves are independent; the tracking lives in two static
 * lists, one used as a stack of running parts and one collecting the skipped ones.
 */
#include "dimensions/systems/system_solving.h"

#include <algorithm>

namespace dimensions {

bool solve_free_system(solve_target& target, secant_solve& solve, double wanted, const free_solve_hooks& hooks)
{
    if (!target.has_driven_value()) return false;
    const double before = target.driven_value();
    double measured = target.measured_value();
    if (secant_solve::reached(wanted, measured)) {
        // If the driven value is 50 and the system already measures what is wanted, the solve
        // starts from 50.5; should it fail, 50 is restored, not 50.5.
        target.set_driven_value(before * 1.01);
        if (hooks.regenerate_plain) hooks.regenerate_plain();
    }
    if (hooks.regenerate_solving) hooks.regenerate_solving();
    measured = target.measured_value();
    // Having moved is not enough: a solve that ran out of steps may have
    // moved the value and still be far from what was wanted.
    const bool solved = secant_solve::reached(wanted, measured);
    if (!solved) {
        target.set_driven_value(before);
        if (hooks.regenerate_plain) hooks.regenerate_plain();
    }
    // Runs after success and failure alike, and after any restore, so the solve begins from the
    // values the system is left with.
    solve.begin(target, false);
    return solved;
}

namespace {

std::vector<const void*>& active_parts()
{
    static std::vector<const void*> parts;
    return parts;
}

std::vector<const void*>& skipped_parts()
{
    static std::vector<const void*> parts;
    return parts;
}

}  // namespace

bool regenerating_parts::contains(const void* part)
{
    const auto& parts = active_parts();
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

const std::vector<const void*>& regenerating_parts::skipped() { return skipped_parts(); }

void regenerating_parts::clear_skipped() { skipped_parts().clear(); }

bool regenerating_parts::regenerate_guarded(const void* part, const std::function<void()>& regenerate)
{
    // If regenerating A leads to B and B leads back to A, the inner call for A stops here, and A
    // is noted once however often this happens.
    if (contains(part)) {
        auto& skipped = skipped_parts();
        if (std::find(skipped.begin(), skipped.end(), part) == skipped.end()) skipped.push_back(part);
        return false;
    }
    scope running(part);
    if (regenerate) regenerate();
    return true;
}

regenerating_parts::scope::scope(const void* part) { active_parts().push_back(part); }

// Removes the last entry without looking at it, so scopes must end in the reverse order of their
// creation, as nested local objects do.
regenerating_parts::scope::~scope() { active_parts().pop_back(); }

}  // namespace dimensions
