#pragma once

#include "platform/kernel/modeling/body_rebuild.h"

#include <vector>

// Holes cut into a flat sheet without the engine's general boolean.
//
// A flat pattern's plate is one planar face and most of its holes are flat
// faces lying wholly inside it: a round or closed outline in the plate's
// plane that keeps clear of the plate's edges. Subtracting such a tool only
// adds its boundary to the plate as an inner loop, and the general boolean
// spends most of its time setting itself up to find that out.
//
// When the blank is such a plate without holes yet and the one tool such a
// hole, the result and its history are made here in the shape the engine's
// subtraction gives them (the plate's face rebuilt with its boundary first,
// then the tool's boundary turned round; edges and vertices kept as they
// were), so that the rebuilt body, its names and its saved text are those
// of the boolean. Answers false, touching nothing, for anything else: the
// caller then runs the boolean. Several tools at once, or a plate that has
// holes already, are among them: the engine orders the loops of those its
// own way.
bool subtract_holes_as_loops(const body_operand& blank, const std::vector<body_operand>& tools, engine_shape& result,
                             engine_history& history);
