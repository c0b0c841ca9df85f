#pragma once
// Bitmap and icon ids, under the numbers the program has always used.

namespace services::ids {

inline constexpr int IDI_ABOUT_PICTURE = 128;  // the About box's clickable icon
inline constexpr int IDI_APPLICATION = 129;    // every dialog's large icon
inline constexpr int IDB_TIP_OF_THE_DAY = 103;
inline constexpr int IDB_LEGEND_RED = 233;
inline constexpr int IDB_LEGEND_GREEN = 234;
inline constexpr int IDB_LEGEND_YELLOW = 235;
inline constexpr int IDB_UNLOCKED = 288;
inline constexpr int IDB_LOCKED = 289;
inline constexpr int IDB_FLIP_BUTTON = 383;
inline constexpr int IDB_PIPE_LINK_FORM_0 = 583;
inline constexpr int IDB_PIPE_LINK_FORM_1 = 584;
inline constexpr int IDB_PIPE_LINK_FORM_2 = 585;

}  // namespace services::ids
