#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

class AcisOptions;
class BODY;
class FACE;

// Turns a sheet body into a solid in place: every face grows by thickness
// along its normal (a negative thickness grows against it), or with both
// set by half the thickness to each side. box_low/box_high bound the
// result (the engine needs no box; a result outside it fails);
// approx_ok allows approximated offset surfaces. Attributes of faces,
// edges and vertices that the result keeps follow them.
outcome api_sheet_thicken(BODY* sheet, double thickness, bool both, const SPAposition& box_low,
                          const SPAposition& box_high, bool approx_ok = true, AcisOptions* ao = nullptr);

// A new free face (in no body) at distance along the normal of the given
// face, bounded by the offset of its boundary.
outcome api_offset_face(FACE* given_face, double distance, FACE*& offset_face, AcisOptions* ao = nullptr);
