#pragma once

#include "platform/kernel/modeling/body_rebuild.h"

class BODY;

// A wire body from the edges of an engine shape (a section, an
// intersection): the edges are chained into wires end to end; straight
// edges become lines, circular ones arcs, others B-spline edges. Null when
// the shape has no edges. Call inside an API block.
BODY* wire_body_from_engine(const engine_shape& edges);
