#pragma once
// A flange bent to exactly a half turn lies folded flat onto the plate it
// is bent from: its sketch has no side of the bend line left to stand on.
// The flange tool refuses it before anything is made, and an angle edited
// to it is refused by the flange's sketch; both say so in these words,
// with the angles a flange does take.

#include <string>

// For a flange still to be made.
std::string flange_half_turn_refusal();
// For the flange on the named bend, whose sketch is named.
std::string flange_half_turn_refusal(const std::string& bend, const std::string& sketch);
