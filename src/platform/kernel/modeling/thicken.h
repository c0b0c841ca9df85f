#pragma once

#include "platform/kernel/bb/outcome.h"
#include "platform/kernel/math/spa_position.h"

class AcisOptions;
class BODY;
class FACE;

// "No box" for api_sheet_thicken: low corner above the high one.
inline const SPAposition thicken_no_box_low(1.0, 1.0, 1.0);
inline const SPAposition thicken_no_box_high(-1.0, -1.0, -1.0);

// Turns a sheet body into a solid in place: every face grows by thickness
// along its normal (a negative thickness grows against it), or with both
// set by half the thickness to each side.
//
// box_low and box_high are the corners of a box, in the sheet's own
// coordinates, that the thickened body must lie inside (within 1e-6): it
// is a check, not a bound the engine works to, and a result that leaves
// the box fails with the sheet unchanged. A box whose low corner is above
// its high one in any coordinate is no box; thicken_no_box_low and
// thicken_no_box_high say so by name. approx_ok allows approximated offset
// surfaces. Attributes of faces, edges and vertices that the result keeps
// follow them.
outcome api_sheet_thicken(BODY* sheet, double thickness, bool both, const SPAposition& box_low,
                          const SPAposition& box_high, bool approx_ok = true, AcisOptions* ao = nullptr);

// A new free face (in no body) at distance along the normal of the given
// face, bounded by the offset of its boundary.
outcome api_offset_face(FACE* given_face, double distance, FACE*& offset_face, AcisOptions* ao = nullptr);
