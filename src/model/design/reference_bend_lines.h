#pragma once

// The bend lines of a part's reference features (duplicates and arrays),
// which stand for copies of other features' bends. Every flat-pattern export
// (DXF, GEO, the exchange formats) asks here, so that a part with such a
// feature is written with those bends or refused, never written without
// them.

#include <string>
#include <vector>

class bend_line;
class smpart;

// Appends the bend lines of every reference feature of the part, first
// feature to last. False, with why ("the bend lines of the reference feature
// "NAME" are not available"), at the first reference feature that cannot
// give its lines.
bool collect_reference_bend_lines(const smpart& part, std::vector<bend_line*>& lines, std::string& why);
