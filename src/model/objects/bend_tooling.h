#pragma once

// The press-brake tooling that belongs to one bend line, as the flat-pattern
// exports (DXF and GEO) write it: the bend's own stored tooling when the user
// chose tools for it, else the designer tooling of its flange bend or of its
// part.

#include <string>

class bend_line;

struct BendTooling {
    std::string die_name;
    std::string punch_name;
    // No tooling source names a third tool: always empty.
    std::string third_text;
};

// Fills tooling for the line. A bend-information attribute (bendinfo) on the
// line decides alone: with Enable 1 and Has tools 1 its die and punch names
// are taken and inner_radius becomes its wanted radius; otherwise nothing is
// set. Without one, the designer tooling of the line's flange-bend object,
// else of its part, names die and punch. On a flange bend's bend object the
// radius is that object's calculated one, and a K-factor that is negative or
// zero (within 1e-8) becomes the object's own. A line without flat, feature
// or part gets nothing.
void get_bend_tooling(const bend_line& line, BendTooling& tooling, double& inner_radius, double& k_factor);
