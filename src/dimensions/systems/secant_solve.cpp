/*
 * Drives one value until a measured one reaches its target, one change per call of step(). begin()
 * must come first, since it records the start value that a failed solve restores and the first
 * pair of the secant.
 */
#include "dimensions/systems/secant_solve.h"

#include "platform/kernel/math/tolerances.h"

namespace dimensions {

namespace {

int sign_of(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

}  // namespace

bool secant_solve::reached(double wanted, double measured) { return is_equal(wanted - measured, 0.0); }

double secant_solve::next_driven_value(double v, double change)
{
    const double next = v + change;
    const int from = sign_of(v);
    const int to = sign_of(next);
    // From 2.0 a change of -5.0 would give -3.0, so the value goes to 7.0 instead.
    if (from != 0 && to != 0 && from != to) return v - change;
    return next;
}

bool secant_solve::note_singular_frame()
{
    if (singular_frame_told_) return false;
    singular_frame_told_ = true;
    return true;
}

void secant_solve::begin(solve_target& target, bool solving)
{
    steps_ = 0;
    gave_up_ = false;
    singular_frame_told_ = false;
    driven_at_start_ = target.has_driven_value() ? target.driven_value() : 0.0;
    previous_driven_ = driven_at_start_;
    solving_ = solving;
    previous_measured_ = target.measured_value();
}

int secant_solve::step(solve_target& target, double wanted)
{
    if (!solving_) return solve_done;
    ++steps_;
    // The twelfth step restores the start value but leaves solving_ set, so that the thirteenth
    // can end the solve with missing input after the extra pass.
    if (steps_ == max_changes + 1) {
        if (target.has_driven_value()) target.set_driven_value(driven_at_start_);
        gave_up_ = true;
        // The pass runs once more so the model shows the restored value.
        return solve_again;
    }
    if (steps_ > max_changes + 1) {
        solving_ = false;
        return solve_missing_input;
    }
    if (!target.has_driven_value()) {
        solving_ = false;
        return solve_missing_input;
    }
    const double v = target.driven_value();
    const double m = target.measured_value();
    double slope = 1.0;
    // Slope 1 stands in while the measured value has not moved, which also avoids dividing by
    // zero. Wanted 10, driven 4, measured 6: the first step sets 8; if that measures 8, the slope
    // is 4/2 and the next value is 12.
    if (!is_equal(m - previous_measured_, 0.0)) slope = (v - previous_driven_) / (m - previous_measured_);
    const double error = wanted - m;
    if (is_equal(error, 0.0)) {
        solving_ = false;
        return solve_done;
    }
    target.set_driven_value(next_driven_value(v, error * slope));
    previous_driven_ = v;
    previous_measured_ = m;
    return solve_again;
}

}  // namespace dimensions
