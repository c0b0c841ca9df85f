#pragma once

// A feature that drives a value of another feature until something it
// measures reaches a wanted value (a dimension system stored in a part)
// solves across the passes of its part's regeneration: the regeneration
// starts its solve before the first pass and calls its end stage, one solve
// step, after every other feature's end stage, running the pass again while
// a step asks for it. Such a feature is a mix-in beside `feature`, so that
// the part model need not know the kinds that solve.

class ENTITY;

class pass_solver {
public:
    virtual ~pass_solver() = default;
    // Resets the solve so that the steps of this regeneration drive the value.
    virtual void begin_PassSolve() = 0;
};

// The solver behind an entity of the pass; none for every other entity.
inline pass_solver* as_pass_solver(ENTITY* e) { return dynamic_cast<pass_solver*>(e); }
