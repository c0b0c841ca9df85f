#pragma once
// Fits a flange bend to the sketch that hangs from it: when the sketch's
// first side (its vertices 0 and 1) stops short of the bend's far edge or
// runs past it, the bend's two relief widths change by the difference at
// each end, so the bend spans exactly the sketch's side, and the sketch's
// vertices are moved so that the sketch stays where it was drawn, its
// first side bound to the bend's corners it lands on. One undo
// step; a bend without a sketch is left alone, and a sketch whose first
// side is off the bend's far edge, or that the bend cannot span without
// overlapping reliefs, changes nothing and says why. A side running past
// the bend's end gives a negative relief, as the Bend panel allows.

#include <string>

class flange_bend_feature;

namespace flange_reliefs {

// The why of a bend that has no sketch to fit to.
inline constexpr const char* no_sketch = "No sketch hangs from this bend.";
// The why of a sketch whose first side (vertices 0 and 1) does not lie on
// the bend's far edge.
inline constexpr const char* not_on_far_edge = "The sketch's first side does not lie on the bend's far edge.";
// The why of a fit the bend cannot take: its reliefs would overlap.
inline constexpr const char* too_narrow = "The bend cannot span the sketch's first side: its reliefs would overlap.";

struct Adjusted {
    bool ok = false;
    std::string why;        // why nothing changed
    double at_start = 0.0;  // how much relief 1 grew (negative: shrank)
    double at_end = 0.0;    // relief 2
};

Adjusted adjust_to_sketch(flange_bend_feature* bend);

}  // namespace flange_reliefs
