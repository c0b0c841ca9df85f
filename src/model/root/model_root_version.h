#pragma once
// The one reading of the model version a file states, shared by the check
// before an open (model_prescan.h) and the open itself (model_file.h), so the
// two never disagree on a file.
//
// The model root's record is "[-n] smpart_manager-entity_qvl-kvp $attrib
// [tag] [State] [Hidden] version $last_part ...": which integers come before
// the version depends on the save version and on the model version itself,
// and the tag and the State may hold any number. So the version is the last
// integer before the first pointer after the attribute pointer, the field
// the root's own restore reads, not the first plausible number on the line.

#include <optional>
#include <string_view>

// The version the first model root record of the text states, as written:
// whether this system reads that version is the caller's decision. Nothing
// when the text holds no root record, when a pointer or a word stands where
// the version's integers belong, or when the version is not positive.
// Counted strings are skipped whole, so a comment or name that spells out a
// root record never counts.
std::optional<int> model_root_record_version(std::string_view text);
