#pragma once
// Fits a flange bend to the sketch that hangs from it: when the sketch's
// first side (its vertices 0 and 1) stops short of the bend's far edge or
// runs past it, the bend's two relief widths change by the difference at
// each end, so the bend spans exactly the sketch's side, and the sketch's
// vertices are moved so that the sketch stays where it was drawn. One undo
// step; a bend without a sketch is left alone.

#include <string>

class flange_bend_feature;

namespace flange_reliefs {

// The why of a bend that has no sketch to fit to.
inline constexpr const char* no_sketch = "No sketch hangs from this bend.";

struct Adjusted {
    bool ok = false;
    std::string why;        // why nothing changed
    double at_start = 0.0;  // how much relief 1 grew (negative: shrank)
    double at_end = 0.0;    // relief 2
};

Adjusted adjust_to_sketch(flange_bend_feature* bend);

}  // namespace flange_reliefs
