#pragma once
// The hand-over of an exported DXF file to the partner's bending program. Its
// folder comes from the partner's profile values; the program is started
// with an argument list ("/user=NAME", "/dxf=PATH"), never through a shell
// or one joined command line, so neither the path nor the user name can
// change what runs.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// The partner's values: "CurrentVersion" in the first section, "SetupPath"
// in the section of that version (partner_section + "\" + version).
inline constexpr std::string_view partner_section = "SOFTWARE\\Drevanta\\Ondrix";
inline constexpr std::string_view partner_program_text = "Welvarn";

struct PartnerStartRequest {
    std::filesystem::path program;  // <setup path>/programs/welvarn.exe
    std::vector<std::string> arguments;
};

enum class HandoverResult {
    started,
    no_file,           // "No file to open."
    not_installed,     // no version or setup path: ends without a message
    program_missing,   // the program is not an existing file
    unsafe_user_name,  // control characters or quotes
    start_failed,      // "Unable to create process "Welvarn""
};

// The program and arguments for the DXF path, from the profile; result
// started when the program may be started.
HandoverResult plan_partner_start(std::string_view dxf_path, std::string_view user_name, PartnerStartRequest& start);

// Starts a program with arguments without waiting for it; true when it started.
using ProcessStarter = std::function<bool(const PartnerStartRequest& start)>;
bool start_detached_process(const PartnerStartRequest& start);

// Hands the DXF file to the partner program with the partner user name of
// the start; tells the user about an empty path and every refused or failed
// start, and nothing when the partner program is not installed.
HandoverResult SendToWelvarn(std::string_view dxf_path, const ProcessStarter& starter = start_detached_process);

}  // namespace shell
