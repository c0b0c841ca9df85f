#pragma once
// How the punch tools meet the punch features: the tool a feature makes of
// its values, whether a tool stands for a feature, a tool's values given to
// a feature or to the punch being placed, and the entries a library list
// shows (the punch panel fills its list from them).

#include "punch/punch_tool.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IQVLPunchTool;
class punch_feature_ver2;

namespace punch {

class punch_tool_library;

// The kind of a punch feature as a tool kind; none for a feature that
// answers no tool kind.
PunchToolKind tool_kind_of(const punch_feature_ver2& feature);

// A tool of the feature's kind with its values (a polygon's rotation is not
// passed: every polygon tool has rotation 0); none for a feature of a kind
// without tools. The tool belongs to no library yet.
std::unique_ptr<punch_tool> make_tool_of_feature(const punch_feature_ver2& feature);
// The feature's tool in the library: an equal tool already there, or the
// new one added hidden (it enters the list only when its first size is
// set). None when the feature's kind has no tools.
punch_tool* make_tool_in_library(const punch_feature_ver2& feature, punch_tool_library& library);

// The tool is of the feature's kind with equal compared values (exactly for
// the plain kinds; rotation and insertion point are not compared).
bool tool_matches_feature(const punch_tool& tool, const punch_feature_ver2* feature);
// The tool may be offered for the feature: of its kind, and for a polygon
// of its number of edges.
bool tool_accepts_feature(const punch_tool& tool, const punch_feature_ver2* feature);

// Stores the tool's values into the feature's parameters (no rotation; a
// formed kind's values through its own limits, which may tie them):
// false, nothing changed, for none or a feature of another kind. Nothing is
// recorded for undo and nothing regenerates: the caller does both.
bool apply_tool_to_feature(const punch_tool& tool, punch_feature_ver2* feature);
// Gives the tool's values to the punch placement tool; false without one.
bool apply_tool_to_placement(const punch_tool& tool, IQVLPunchTool* placement);
// The same for the active document's placement tool.
bool apply_tool_to_active_tool(const punch_tool& tool);

// The entry a library list shows: the diameter sign and the polygon's
// In/Out words follow the application's language name (bytes of the code
// page of that language, as the names are).
std::string punch_tool_list_text(const punch_tool& tool, std::string_view language);

struct PunchToolListEntry {
    std::string text;
    punch_tool* tool = nullptr;
};
// Appends the tool's entry when it is shown and accepts the feature (or no
// feature is given); true in every case.
bool add_tool_to_list(punch_tool& tool, const punch_feature_ver2* feature, std::string_view language,
                      std::vector<PunchToolListEntry>& list);
// The library's entries for the feature (or every shown tool for none), in
// list order.
std::vector<PunchToolListEntry> library_list(const punch_tool_library& library, const punch_feature_ver2* feature,
                                             std::string_view language);

}  // namespace punch
