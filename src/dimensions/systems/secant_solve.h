#pragma once

// The solve of a dimension system: change one driven value until a measured
// value reaches the wanted one. The part's regeneration runs it: it begins
// the solve before its first pass and takes one step after every pass,
// running the pass again while a step asks for it. The first step moves the
// driven value by the error; later steps follow the secant through the last
// two (driven, measured) pairs. After eleven changes without reaching the
// wanted value the twelfth step gives the start value back and the system
// reports failure.

namespace dimensions {

// What a solve changes and reads. The measured value is read after the
// regeneration pass has brought the model up to date with the driven value.
class solve_target {
public:
    virtual ~solve_target() = default;
    virtual bool has_driven_value() const = 0;
    virtual double driven_value() const = 0;
    virtual void set_driven_value(double value) = 0;
    virtual double measured_value() = 0;
};

// Status flags of a step, those of a regeneration stage.
inline constexpr int solve_missing_input = 1;
inline constexpr int solve_run_again = 8;
inline constexpr int solve_done = 16;
inline constexpr int solve_again = solve_missing_input | solve_run_again;

class secant_solve {
public:
    static constexpr int max_changes = 11;

    // Resets the step count and takes the start values; `solving` false
    // leaves the system idle (a step answers done).
    void begin(solve_target& target, bool solving);
    // One step; see the flags above.
    int step(solve_target& target, double wanted);

    bool solving() const { return solving_; }
    int steps() const { return steps_; }
    // The last solve ran out of changes and gave the start value back.
    bool gave_up() const { return gave_up_; }
    double driven_value_at_start() const { return driven_at_start_; }
    void stop() { solving_ = false; }

    // A singular frame is told to the user once per solve, not at every
    // measurement of every pass: true the first time since begin().
    bool note_singular_frame();

    // A wanted value is reached when the error is zero at the kernel's resolution.
    static bool reached(double wanted, double measured);
    // The next driven value from v by `change`; a value that would cross zero
    // goes the other way instead. Zero itself has either sign, so a value
    // starting at 0.0 steps towards the wanted value like any other.
    static double next_driven_value(double v, double change);

private:
    bool solving_ = false;
    bool gave_up_ = false;
    bool singular_frame_told_ = false;
    int steps_ = 0;
    double driven_at_start_ = 0.0;
    double previous_driven_ = 0.0;
    double previous_measured_ = 0.0;
};

}  // namespace dimensions
