#pragma once
// The ParameterIds of the formed punch kinds, beside the common ones of
// punch_feature_ver2.

#include <cmath>

namespace punch {

inline constexpr int countersink_angle_id = 77;
inline constexpr int formed_depth_id = 86;  // circular dimple, ball imprint
inline constexpr int pop_down_id = 87;
inline constexpr int stretched_depth_id = 88;
inline constexpr int louver_2_angle_id = 89;
inline constexpr int dimple_angle_id = 90;
inline constexpr int dimple_hole_diameter_id = 91;
inline constexpr int create_ends_id = 92;
inline constexpr int countersink_top_id = 93;
inline constexpr int countersink_bottom_id = 94;

}  // namespace punch
