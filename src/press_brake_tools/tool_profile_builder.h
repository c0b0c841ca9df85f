#pragma once
// A user-defined press-brake tool becomes a profile file: its outline placed
// in the model's XZ plane (a die's top at z = 0, a punch's tip at the
// origin), covered as one flat sheet body carrying the tool attribute with
// its kind and values, written as SAT text (".lower" for dies, ".upper" for
// punches) in the units of the values (25.4 millimetres per unit for inch
// tools), plus a picture of the profile with its reference dimensions when
// the windows can draw one. Whatever the build shows or adds to the user's
// part is taken away again on every path, success or failure.

#include "platform/kernel/math/spa_position.h"
#include "platform/services/result.h"
#include "press_brake_tools/tool_outlines.h"

#include <filesystem>
#include <string>
#include <vector>

class BODY;

namespace press_brake_tools {

// The entity-type code that marks a body as a tool-creation model while the
// tools view shows it.
inline constexpr int tool_creation_model_code = 40000;
inline constexpr int tool_picture_width = 200;
inline constexpr int tool_picture_height = 300;

// The outline's points in model space.
std::vector<SPAposition> place_tool_outline(const ToolOutline& outline, const ToolValues& values);

// The covered sheet; null (and nothing left behind) when the chain cannot be
// covered. Zero-length arcs are left out, so a radius of 0 gives a corner.
BODY* build_tool_profile_sheet(const ToolOutline& outline, const ToolValues& values);

// Puts the kind, the values, the weight and the load on the body in the
// attribute the tool library reads back.
void attach_tool_attribute(BODY* body, const ToolValues& values);

// Writes the body alone as SAT text, atomically: a failed save leaves an
// existing file as it was.
bool save_tool_profile(BODY* body, const std::filesystem::path& path, bool inches, std::string* error = nullptr);

// One reference dimension of a profile picture, in model space.
struct ToolDimension {
    bool angle = false;
    SPAposition first, second;  // a distance's end points
    SPAposition first_leg_start, first_leg_end, second_leg_start, second_leg_end;
    SPAposition text;
    int kind = 0;  // distances: 0 along X, 1 along Z
};
// The kind's dimensions; `gap` is the designer's offset from the contour.
std::vector<ToolDimension> tool_profile_dimensions(const ToolOutline& outline, const ToolValues& values, double gap);

struct ToolProfileRequest {
    ToolValues values;
    std::filesystem::path path;  // folder, tool name and ".lower" or ".upper"
    bool inches = false;
    double dimension_gap = 0.0;
};

struct ToolProfileOutcome {
    services::Result result = services::Result::success();
    bool picture_written = false;
    int dimensions_made = 0;
};

// The whole build: outline, sheet, view, dimensions, picture, file, and the
// clean-up. Values that give no outline are refused before any view opens.
ToolProfileOutcome create_tool_profile(const ToolProfileRequest& request);

// Where a profile's picture goes: the file's name with ".bmp" in place of
// its extension, in the same folder.
std::filesystem::path tool_picture_path(const std::filesystem::path& profile);

}  // namespace press_brake_tools
