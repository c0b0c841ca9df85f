/*
 * Manages tool folders and profile files, and reads the tool values back from a profile. Reading
 * goes from file to text to restored entities, then takes the attribute on a body and turns its
 * number slots into ToolValues. Folder creation copies an existing standard set, while
 * write_standard_tool_set generates one from the default values. Failures come back as a Result or
 * an error text, and work done before a failure stays on disk.
 */
#include "press_brake_tools/tool_library.h"

#include "compensation/tool_store.h"
#include "model/framework/model_version.h"
#include "model/objects/press_brake_tool_attribs.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/string_table.h"
#include "press_brake_tools/tool_definition_kinds.h"
#include "press_brake_tools/tool_file_names.h"
#include "press_brake_tools/tool_profile_builder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace press_brake_tools {

namespace {

// Leaves the code it found in kind_code even when that code is refused, so read_tool_text can name
// it in its message; without an attribute kind_code is untouched. An upper attribute is looked for
// first and wins over a lower one.
std::optional<ToolValues> tool_values_of_body(const ENTITY* body, int& kind_code)
{
    ToolAttributeSlots slots;
    if (const auto* upper = find_attrib_vorazuz_tool_upper(body)) {
        kind_code = upper->ShapeCode;
        std::copy(upper->Dimension.begin(), upper->Dimension.end(), slots.first.begin());
        std::copy(upper->Value.begin(), upper->Value.end(), slots.second.begin());
        // The range test has to come before the cast to ToolKind at the end. It matches
        // is_punch_kind, so a new punch code has to be admitted in both places.
        if (kind_code < 10 || kind_code > 15)
            return std::nullopt;
    } else if (const auto* lower = find_attrib_vorazuz_tool_lower(body)) {
        kind_code = lower->ShapeCode;
        std::copy(lower->Dimension.begin(), lower->Dimension.end(), slots.first.begin());
        std::copy(lower->Value.begin(), lower->Value.end(), slots.second.begin());
        if (kind_code < 20 || kind_code > 25)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return tool_values_from_slots(static_cast<ToolKind>(kind_code), slots);
}

}  // namespace

// These texts are folder names on disk, so changing one would cut the program off from the
// libraries already stored under it.
std::string_view tool_library_name(bool punches, bool inches)
{
    if (punches)
        return inches ? "upper tool library inch" : "upper tool library metric";
    return inches ? "lower tool library inch" : "lower tool library metric";
}

std::string_view tool_side_extension(bool punches) { return punches ? ".upper" : ".lower"; }

std::vector<std::string> list_tool_folders(const std::filesystem::path& library)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(library, error), end; !error && it != end; it.increment(error))
        if (it->is_directory(error))
            names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

services::Result create_tool_folder(const std::filesystem::path& library, std::string_view name,
                                    const std::filesystem::path& standard_library, std::string_view extension)
{
    // An empty path is child_of_library's refusal of the name; stopping here keeps the steps below
    // from working on it.
    const std::filesystem::path folder = child_of_library(library, name);
    if (folder.empty())
        return services::Result::failure(services::load_string(invalid_directory_name_string));
    std::error_code error;
    // An existing folder is no error, so calling this again for the same name puts the standard
    // tools back over files of the same name and leaves other files alone.
    std::filesystem::create_directories(folder, error);
    if (error)
        return services::Result::failure("The folder " + folder.string() + " could not be made: " + error.message());
    // A standard library that is missing or holds no such tools gives no names, and the call then
    // succeeds with just the folder made.
    for (const std::string& tool : scan_tool_names(standard_library, extension)) {
        for (const std::string& file : {tool + std::string(extension), tool + ".bmp"}) {
            const std::filesystem::path from = standard_library / file;
            // A tool without a picture is still copied; the missing file is skipped.
            if (!std::filesystem::exists(from, error))
                continue;
            std::filesystem::copy_file(from, folder / file, std::filesystem::copy_options::overwrite_existing, error);
            if (error)
                return services::Result::failure("The standard tool " + file +
                                                 " could not be copied: " + error.message());
        }
    }
    return services::Result::success();
}

services::Result delete_tool_files(const std::filesystem::path& tool_path_without_extension, std::string_view extension)
{
    std::error_code error;
    std::filesystem::path file = tool_path_without_extension;
    // Appending keeps dots inside the tool's name: "a.b" becomes "a.b.lower", where replacing the
    // extension would give "a.lower".
    file += std::string(extension);
    std::filesystem::path picture = tool_path_without_extension;
    picture += ".bmp";
    // A file that does not exist is not an error for remove, so a tool without a picture, or one
    // half removed by an earlier failed call, can still be deleted.
    std::filesystem::remove(file, error);
    if (error)
        return services::Result::failure("The tool file " + file.string() + " could not be removed.");
    std::filesystem::remove(picture, error);
    if (error)
        return services::Result::failure("The picture " + picture.string() + " could not be removed.");
    // The list entry goes last, once both files are gone. The extension is tested first, so
    // deleting a punch never touches the list.
    if (extension == ".lower" && !compensation::remove_inner_radius_entry(tool_path_without_extension.string()))
        return services::Result::failure("failed when delete tool from txt file");
    return services::Result::success();
}

ToolFileReading read_tool_text(const std::string& text, const std::string& file_name)
{
    ToolFileReading reading;
    set_file_model_version(get_current_model_version());
    ENTITY_LIST top;
    if (!api_restore_entity_list_from_text(text, top).ok()) {
        reading.error = "The tool file " + file_name + " cannot be read.";
        return reading;
    }
    int kind_code = 0;
    bool attribute_found = false;
    // The loop runs on after the values are found because each restored entity must still be
    // deleted; a break would leave the rest behind. The first body that yields values decides.
    for (ENTITY* entity : top) {
        if (!reading.values && dynamic_cast<BODY*>(entity) != nullptr) {
            // Remembers that a tool attribute was there at all, which separates an unknown kind,
            // such as code 27, from a file without any tool.
            attribute_found = attribute_found || find_attrib_vorazuz_tool_upper(entity) != nullptr ||
                              find_attrib_vorazuz_tool_lower(entity) != nullptr;
            reading.values = tool_values_of_body(entity, kind_code);
        }
        // Deleting comes after the reading, since the attribute belongs to the entity; the values
        // have been copied out by then.
        api_delent(entity);
    }
    if (!reading.values)
        reading.error = attribute_found ? "The tool file " + file_name + " holds an unknown tool kind " +
                                              std::to_string(kind_code) + "."
                                        : "The tool file " + file_name + " holds no tool attribute.";
    return reading;
}

ToolFileReading read_tool_file(const std::filesystem::path& path)
{
    // Binary mode hands the text to the reader with its line ends as stored.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ToolFileReading reading;
        reading.error = "The tool file " + path.filename().string() + " cannot be read.";
        return reading;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return read_tool_text(text, path.filename().string());
}

std::string standard_tool_name(ToolKind kind) { return std::string(tool_definition_kind(kind).title); }

services::Result write_standard_tool_set(const std::filesystem::path& library_root, bool inches)
{
    // Each kind picks its own side, so one pass fills both the punch and the die library of the
    // unit system. The first tool that cannot be written ends the pass, and those written before
    // it remain.
    for (const ToolDefinitionKind& definition : tool_definition_kinds()) {
        const bool punches = is_punch_kind(definition.kind);
        const std::filesystem::path folder = library_root / std::string(tool_library_name(punches, inches));
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        ToolProfileRequest request;
        request.values = default_tool_values(definition.kind, inches);
        request.path = folder / (standard_tool_name(definition.kind) + std::string(tool_side_extension(punches)));
        request.inches = inches;
        // The gap is a length in the tool's own unit, so it has to change with the unit system
        // like the default values.
        request.dimension_gap = inches ? 0.5 : 12.0;
        const ToolProfileOutcome outcome = create_tool_profile(request);
        if (!outcome.result.ok())
            return outcome.result;
    }
    return services::Result::success();
}

}  // namespace press_brake_tools
