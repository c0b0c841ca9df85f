#pragma once
// The loop completion of a circular cone, run after the curve stages of each
// pass. It finds the chains of flat curves that touch the start edge of the
// sector (polar angle 0) and its far edge (the sector angle); a chain
// touching both means the face closes around the axis, and its seam edges
// get straight lines in pass 2. A face straddling the cut has its far part
// turned back by the sector angle so that it comes out in one piece. Pass 2
// also makes the bending information and the images of the caller's pair.

#include "unfold/curved/conical/cone_stages.h"
#include "unfold/curved/conical/conical_case.h"

CompletionResult complete_cone_loop(const ConeFrame& frame, ConicalDevelopState& state);
