#pragma once
// Ids of the string table (data/strings/en.txt), under the numbers the
// program has always used. Subsystems name the ids they load here.

namespace services::ids {

inline constexpr int IDS_OLE_INIT_FAILED = 100;
inline constexpr int IDS_TIPS_DID_YOU_KNOW = 108;
inline constexpr int IDS_TIPS_FILE_MISSING = 109;
inline constexpr int IDS_TIPS_FILE_UNREADABLE = 110;
inline constexpr int IDS_NEW_GROUP = 33017;   // the name of a group made from the context menu
inline constexpr int IDS_COLOUR_RED = 41538;  // 41538 to 41544: the export colour names
inline constexpr int IDS_COLOUR_BLACK = 41544;
inline constexpr int IDS_OPTIONS = 41492;
inline constexpr int IDS_SHOW_TIP_NEXT_TIME = 41622;
inline constexpr int IDS_FILE_SAVE_FAILED = 41633;
inline constexpr int IDS_NOTHING_TO_UNDO = 41641;
inline constexpr int IDS_NOTHING_TO_REDO = 41642;
inline constexpr int IDS_APPLICATION_NAME = 57344;
inline constexpr int IDS_COLOUR_WHITE = 61584;
inline constexpr int IDS_OK = 61661;
inline constexpr int IDS_CANCEL = 61662;

}  // namespace services::ids
