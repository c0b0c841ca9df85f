#pragma once
// A spline face closed in one direction is developed as a strip cut open
// along its seam ruling, which shows up twice in the flat: as the first and
// as the last flat ruling. Once its boundary is developed, the outline is
// completed by how it meets these two rulings:
// - one connected part touching both: the outline is closed by lines along
//   both end rulings (a tube cut open);
// - separate parts on each: the part hanging on the last ruling is turned
//   and moved so that the last ruling falls onto the first, and the pieces
//   that ran along the seam become lines on the first ruling;
// - only one ruling touched: the seam pieces become lines on that ruling.
// The flat images of the caller's points follow the moved lines.
//
// Lines of the flat loop are marked: 1 connected to the first ruling, 2 to
// the last, 4 and 3 lying beside a line of mark 1 or 2.

#include <string>

#include "unfold/spline/boundary_development.h"

class GeBoundedCurve;

// False, with the message, when an end ruling is met by an odd number of
// unpaired seam points while both are touched (the outline cannot be closed).
// both_touched tells the bend-line development how the outline was closed.
bool complete_closed_face(GeBoundedCurve& flat_loop, const DevelopmentStrips& strips, const SeamPieces& seam,
                          ConnectionImages& connections, bool& both_touched, std::string& error);
