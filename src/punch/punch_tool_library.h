#pragma once
// A document's punch tool library: the ordered tools the punch panel lists
// and the library file writes, together with the hidden tools that punch
// features made for themselves (they keep the caches of formed bodies).
//
// The file is "tools/PunchTools_mm.txt" (millimetres) or
// "tools/PunchTools_in.txt" (inches) in the program data folder, the user's
// copy preferred; it is written to the user folder, atomically, CR LF line
// ends. A failed write leaves the old file and reports why.

#include "punch/punch_tool.h"

#include "platform/services/result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace punch {

// The file's name below the data folders for a unit system
// (options' units: non-zero millimetres, 0 inches).
std::string punch_tool_library_file_name(int units_type);

class punch_tool_library {
public:
    punch_tool_library() = default;
    ~punch_tool_library();
    punch_tool_library(const punch_tool_library&) = delete;
    punch_tool_library& operator=(const punch_tool_library&) = delete;

    // Puts the tool into the list after the last tool of its sort group
    // that is not larger. When an equal tool is already there, that one is
    // shown again and answered, and the new tool is dropped.
    punch_tool* add_Tool(std::unique_ptr<punch_tool> tool);

    // Takes the tool out of the list and hands it back with its caches (the
    // undo of its creation keeps it); none when it is not listed here.
    std::unique_ptr<punch_tool> detach_Tool(const punch_tool* tool);
    // Takes the tool out and ends it, its caches first (the thickest
    // first); false when it is not listed here.
    bool erase_Tool(const punch_tool* tool);
    // Puts a detached tool back: right after `after` (at the front for
    // none) when at_place is set and `after` is listed or none, otherwise
    // at the end of the list.
    punch_tool* attach_Tool(std::unique_ptr<punch_tool> tool, const punch_tool* after, bool at_place);

    // The tools in list order, hidden ones included.
    std::vector<punch_tool*> tools() const;
    // Hides every tool (before a reload).
    void mark_all_NotInLibrary();

    // Reads library text: each line one tool (code, values, name). Lines
    // whose code is outside 0..10 and lines with a value that is not a finite
    // number are skipped. Answers how many lines became tools or showed one.
    int read_library_text(std::string_view text);
    // The lines of the shown tools in list order, each ending in CR LF.
    std::string library_text() const;

    // Reads the unit system's file in force; false when there is none or it
    // cannot be read (the list is unchanged).
    bool read_punch_tool_library();
    // Writes the shown tools to the unit system's file in the user folder.
    services::Result write_punch_tool_library() const;

    // The cache of the tool that matches the wanted values, at the sheet
    // thickness. When no tool matches, a hidden tool of these values is made
    // for them (when its first size is set); null when none could be made.
    punch_cache* find_Cache(PunchToolKind kind, std::span<const double> values, double thickness);

private:
    std::vector<std::unique_ptr<punch_tool>> tools_;
};

}  // namespace punch
