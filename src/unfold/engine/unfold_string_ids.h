#pragma once
// Ids of the string-table messages the unfold run shows or hands back, one
// home for the run's stages and the workflow that reports them.

namespace unfold_string_ids {

inline constexpr int no_faces = 41512;
inline constexpr int unsupported_surface = 41514;
inline constexpr int opposite_side_missing = 41524;
inline constexpr int unfold_failed = 41525;
inline constexpr int curve_to_attach_missing = 41526;
inline constexpr int no_start = 41527;
inline constexpr int several_starts = 41528;
inline constexpr int cannot_start_here = 41529;
inline constexpr int not_cone_cone = 41530;

}  // namespace unfold_string_ids
