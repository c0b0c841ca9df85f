#pragma once

// A strip 2 thick, 40 wide, bent twice by 90 degrees with inner radius 3
// (neutral radius 4), made by the kernel: each bend has one inner and one
// outer cylinder face.

class BODY;

namespace bend_edit_test {

constexpr double strip_thickness = 2.0;
constexpr double strip_inner_radius = 3.0;

BODY* twice_bent_strip();

}  // namespace bend_edit_test
