#pragma once
// The "Circular Pattern" and "Rectangular Pattern" commands of a punch's
// context menu, shared by the older punch and the newer kinds: the punch
// and the features that depend on it (the user may keep the punch alone)
// go to the patterns' seam, which makes the pattern as one undo step.

class feature;

// True: the command was handled, also when patterns are not available
// (the user is told so and nothing changes).
bool make_punch_pattern(feature& punch, bool circular);

// The pattern that repeats the punch, walking the part's features after
// it; none when no pattern lists it.
feature* find_punch_pattern(const feature& punch);
