#pragma once
// The wanted K-factor and inner radius a bend face carries in its
// bend-information attribute, for the curved developers
// (unfold/conical/wanted_bend.h): the attribute belongs to the part model,
// which the developers do not see.

#include <optional>

#include "unfold/conical/wanted_bend.h"

class FACE;

// The face's stored wanted K-factor and radius while its bend information is
// in force; nothing for a face without bend information or with it switched
// off.
std::optional<WantedBend> wanted_bend_of_face(FACE* face);
