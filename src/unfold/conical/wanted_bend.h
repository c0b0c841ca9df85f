#pragma once
// The wanted K-factor and inner radius a bend face may carry in its
// bend-information attribute (used only while the attribute is enabled).
// The attribute belongs to the part model, which installs the lookup; until
// then no face carries wanted values and developments use the compensation
// alone.

#include <optional>

#include "unfold/conical/conical_develop_state.h"

class FACE;

using WantedBendLookup = std::optional<WantedBend> (*)(FACE* face);

// Installs the lookup and returns the previous one; nullptr: none.
WantedBendLookup install_wanted_bend_lookup(WantedBendLookup lookup);
// The face's enabled wanted values; nothing for a null face or without a lookup.
std::optional<WantedBend> find_wanted_bend(FACE* face);
