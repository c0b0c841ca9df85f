#pragma once
// The loop completion of an elliptical cylinder: the chains, wrap shift,
// seam edges, rejoining and mirroring of a cut-open cylinder, with no
// developed angle and no K-factor (the section is developed on the middle
// surface), bending information only for a tube with bend lines.

#include "unfold/conical/conical_case.h"

CompletionResult complete_elliptic_cylinder_loop(ConicalDevelopState& state);
