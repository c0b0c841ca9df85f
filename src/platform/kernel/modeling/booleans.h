#pragma once

#include "platform/kernel/bb/outcome.h"

class AcisOptions;
class BODY;

// Booleans of solids, or of sheet (2D) bodies. The blank becomes the result
// and keeps its identity; the tool is consumed. Attributes of faces, edges
// and vertices follow the result (split_owner, merge_owner, lose_owner).
// A failure leaves both bodies as they were, with the engine's reason in
// the outcome's message. The tool is taken into the blank's coordinates
// when their transforms differ.
outcome api_unite(BODY* tool, BODY* blank, AcisOptions* ao = nullptr);
outcome api_subtract(BODY* tool, BODY* blank, AcisOptions* ao = nullptr);
outcome api_intersect(BODY* tool, BODY* blank, AcisOptions* ao = nullptr);
