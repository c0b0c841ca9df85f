#pragma once

// A bend turned past a half turn folds its flange back towards the sheet it
// is bent from. Up to 180 degrees the wall rises clear of that sheet, but
// beyond it the wall heads down again, and from about 270 degrees on it may
// curl back into its own bend; past about 300 degrees the bend zone itself
// reaches the sheet. Such a part cannot be made, and its solids would only
// overlap where the user sees a wall: so an edit or a new flange that
// leaves one is refused with this reason.
//
// Judged on the solids as the last pass placed them: every flat hanging
// from a bend zone turned past 180 degrees must share no volume with that
// bend zone, and neither the flat nor the zone with any plate of the
// features before the zone's own (its plate, the flanges made earlier).
// Touching along a face is not running through. Bends up to 180 degrees are
// not measured: their walls cannot turn down into what lies before them.

#include <string>

class smpart;

// Why a flange of the part runs through its bend or an earlier plate, empty
// when none does.
std::string bent_back_clearance_refusal(smpart* part);
