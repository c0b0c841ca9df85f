#pragma once
// Trimming a developed bend line onto the outline of its flat face: the
// segment is extended at both ends by the profile setting "Unfolder" /
// "BendLinesExtraLengthToTrim" (default 12), crossed with the lines and arcs
// of the loop, and its ends replaced by the outermost crossings.

#include "unfold/geometry/ge_point4.h"

class GeBoundedCurve;

inline constexpr const char* bend_line_trim_section = "Unfolder";
inline constexpr const char* bend_line_trim_setting = "BendLinesExtraLengthToTrim";

// The extension length: the default 12 is stored on first use; a stored
// value of 1e-5 or less (or text reading as 0) gives 1e-5, one above 1e6
// gives 1e6, and text that is no finite number gives the default.
double read_bend_line_extra_length();

// True, with both points replaced, when the extended segment crosses the
// loop at least twice at distinct points. Arcs count only when the segment
// runs radially through their centre (a developed cone's arcs about the
// origin); meeting one shortens the extension for the curves that follow to
// a tenth of the ends' distance from its centre. On false the points are
// unchanged and the caller keeps the untrimmed segment.
bool TrimBendLine(GePoint4& start, GePoint4& end, const GeBoundedCurve* loop);
