#pragma once
// One element of an export contour and a whole contour with its box, centroid
// and area, as the GEO writer numbers and writes them.

#include <string>
#include <vector>

#include "platform/kernel/math/spa_position.h"

// Kind texts of an element.
inline constexpr const char* contour_line = "LINE";
inline constexpr const char* contour_arc = "ARC";
inline constexpr const char* contour_circle = "CIRCLE";

// A line has its middle as middle and centre; an arc runs counter-clockwise
// about +Z from start to end through middle about centre; a circle starts
// and ends at centre + X r with middle centre - X r.
struct ContourElement {
    SPAposition start;
    SPAposition end;
    SPAposition middle;
    SPAposition centre;
    std::string kind;
};

struct ContourOutline {
    std::vector<ContourElement> elements;
    SPAposition boxLow;
    SPAposition boxHigh;
    SPAposition centroid;
    double area = 0.0;
};
