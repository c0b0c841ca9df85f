#pragma once
// The fixed numbers of the unfold geometry model: angle snapping targets and
// the tolerances its rules are written in.

namespace ge {

inline constexpr double half_pi = 1.5707963267948966;
inline constexpr double pi = 3.141592653589793;
inline constexpr double three_half_pi = 4.71238898038469;
inline constexpr double two_pi = 6.283185307179586;

// Below this a length counts as zero.
inline constexpr double zero_length = 1e-8;
// Coincidence of points and unit vectors inside the curve, loop and array code.
inline constexpr double point_tol = 1e-7;
// The tolerance of the end-point tests of segment intersections.
inline constexpr double segment_tol = 0.006;

inline constexpr double one_degree = 0.017453292519943295;
inline constexpr double five_degrees = 0.08726646259971647;
inline constexpr double chord_step = 0.1308996938995747;  // pi / 24
inline constexpr double box_step = 0.39269908169872414;   // pi / 8
inline constexpr double degrees_per_radian = 57.29577951308232;

}  // namespace ge
