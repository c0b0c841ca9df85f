#pragma once
// The start-up steps that decide on files and arguments, apart from the
// windows: the partner start mode's arguments and the hand-over of new DXF
// settings files. The first-run defaults belong to the layers' start
// (session/first_run_defaults.h); their old name stays for callers here.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/messages.h"
#include "session/first_run_defaults.h"

namespace shell {

struct PartnerStart {
    bool valid = true;                // false: "Program parameters missing or invalid."
    std::optional<std::string> user;  // the partner user name, when given
};

// "/DREVANTA" [ "/USER=name" ] as the first arguments (any case). The name
// goes into an export's file later: control characters and quotes refuse it.
PartnerStart parse_partner_start(const std::vector<std::string>& arguments);
// No control characters and no quotes (the test of the partner user name).
bool is_safe_partner_text(std::string_view text);

// "/AutoCAD" as the second of exactly two arguments.
bool is_autocad_start(const std::vector<std::string>& arguments);

// The files named on the command line: every argument but the partner and
// AutoCAD switches and options starting with "-" (paths start with "/").
std::vector<std::string> files_to_open(const std::vector<std::string>& arguments);

using session::apply_first_run_defaults;

// New DXF settings files ("dxfset_mm_temp.txt", "dxfset_in_temp.txt") in
// folder replace the current ones; with current ones present, ask decides
// (Yes replace, keeping the current ones as "_old"; No drop the new ones;
// Cancel ask again next time). Every step copies or renames over its target,
// never deletes first, so a failure at any point loses no set of settings.
// Returns false when a step failed (the files then stay usable as they are).
bool take_new_dxf_settings(const std::filesystem::path& folder,
                           services::MessageResult (*ask)(std::string_view question));

}  // namespace shell
