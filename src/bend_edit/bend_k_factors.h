#pragma once

// The K-factors the Edit Bend commands work with: those a stored bend
// carries, the one a bend of the model has, and the one a bend would have at
// the wanted radius. The last two follow the caller's compensation table
// (the Compensation options when the dialog opened) for the current
// material, so every K-factor the dialog shows comes from one place.

#include "bend_edit/bend_face_collection.h"
#include "bend_edit/stored_bend_data.h"

class bendinfo;
namespace compensation {
class CompensationTable;
}

// The values stored on a bend face, its K-factors among them, as Store
// would write them back.
BendValues stored_bend_values(const bendinfo& info);

// The table's K-factor of a bend of thickness t, radius r and angle
// (radians) for the current material.
double bend_k_factor(const compensation::CompensationTable& table, double thickness, double radius, double angle);

// The K-factor of a bend as modelled. Only a bend found on both sides of the
// sheet has a thickness, so a one-sided bend, like a missing table, gives 0
// (none shown).
double modelled_k_factor(const CollectedBend& found, const compensation::CompensationTable* table);

// The K-factor a bend of that thickness and angle would have at the wanted
// radius; 0 (none) without a table or when any of the three is 0.
double wanted_k_factor(const compensation::CompensationTable* table, double thickness, double wanted_radius,
                       double angle);
