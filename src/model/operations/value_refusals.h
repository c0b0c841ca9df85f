#pragma once
// The words by which an operation refuses a number a user typed that makes
// no geometric sense: a size of zero, a radius below zero, a value that is
// not a number. Each gives an empty text when the value is fine, else one
// sentence naming what and the value ("The fillet radius 0 is not above 0."),
// so a refusal never reaches the user as an empty message.

#include <string>
#include <string_view>

// Fine when 0 < value < infinity.
std::string refusal_unless_above_zero(std::string_view what, double value);
// Fine when 0 <= value < infinity.
std::string refusal_if_below_zero(std::string_view what, double value);

// The part's own values: a sheet thicker than nothing, a bend radius of 0
// or more. Files are read as they stand; these guard what the user types.
inline std::string part_thickness_refusal(double thickness)
{
    return refusal_unless_above_zero("part's thickness", thickness);
}
inline std::string part_inner_radius_refusal(double radius)
{
    return refusal_if_below_zero("part's inner radius", radius);
}
