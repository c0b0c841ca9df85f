/*
 * Looks into a model file before it is opened and decides from its version whether it may be.
 * CheckDocumentVersion() has prescan_model_file() check and read the file, prescan_model_text()
 * then searches it line by line for the root record, and model_root_line_version() takes the
 * version from that line. A refusal travels back as a failed result with its message, while a file
 * that passes sets the file model version.
 */
#include "shell/model_prescan.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "model/framework/model_version.h"
#include "platform/services/messages.h"
#include "shell/file_kinds.h"

namespace shell {
namespace {

constexpr std::string_view newer_version_message = "The file is saved with a newer version\n"
                                                   "and can not be opened with this version.\n"
                                                   "You need to update your software.\n"
                                                   "\n"
                                                   "Qvelmark\n"
                                                   "Phone: +49 6221 5870 0\n"
                                                   "www.qvelmark.example";
constexpr std::string_view older_version_message =
    "The file is from an older version of Korvane for Windows\nand can not be read by this version.";
constexpr std::string_view no_root_message = "The file holds no model root and can not be opened as a model.";

// Cuts the token off the front of rest, so repeated calls walk the line; an empty token means the
// end. From "  -3 x" it returns "-3" and leaves " x". A carriage return is no separator and stays
// on the last token, where leading_integer() stops before it.
std::string_view next_token(std::string_view& rest)
{
    std::size_t start = 0;
    while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t'))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t')
        ++end;
    const std::string_view token = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return token;
}

// The integer at the start of the token, as the old reader took it: "$12"
// and words read as 0.
int leading_integer(std::string_view token)
{
    // The copy is needed because atoi() reads up to a terminating null, which a string_view need
    // not have.
    const std::string text(token);
    return std::atoi(text.c_str());
}

}  // namespace

std::optional<int> model_root_line_version(std::string_view line)
{
    std::string_view rest = line;
    std::string_view type = next_token(rest);
    if (type.starts_with('-'))  // the record's index
        type = next_token(rest);
    // Only the root's own record counts, not a string or another record
    // that happens to contain the name.
    if (type != "smpart_manager" && !type.starts_with("smpart_manager-"))
        return std::nullopt;
    // The version is the first token whose number lies in 100 to 500, both included. In "-12
    // smpart_manager $5 -1 230 400" the index is skipped, "$5" gives 0, -1 is out of range, and
    // 230 is returned.
    for (std::string_view token = next_token(rest); !token.empty(); token = next_token(rest)) {
        const int value = leading_integer(token);
        if (value >= 100 && value <= 500)
            return value;
    }
    return std::nullopt;
}

PrescanResult prescan_model_text(std::string_view text, bool is_model_file)
{
    PrescanResult result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line may lack a newline; find() then gives npos and the whole rest is consumed,
        // which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.find("smpart_manager") == std::string_view::npos)
            continue;
        const std::optional<int> version = model_root_line_version(line);
        // A line that merely mentions the name, or a root without a number in range, does not end
        // the search.
        if (!version)
            continue;
        result.model_version = version;
        // The first root with a version decides: 103 is refused, while 104 up to and including the
        // current version passes. The version found is kept in the result even on a refusal.
        if (*version > get_current_model_version())
            result.result = services::Result::failure(std::string(newer_version_message));
        else if (*version < 104)
            result.result = services::Result::failure(std::string(older_version_message));
        else
            result.result = services::Result::success();
        return result;
    }
    // No root: a plain SAT file passes, a model file cannot be one.
    result.result =
        is_model_file ? services::Result::failure(std::string(no_root_message)) : services::Result::success();
    return result;
}

PrescanResult prescan_model_file(const std::filesystem::path& path)
{
    PrescanResult refused;
    const std::string extension = lowercase_extension(path);
    if (extension != ".krv" && extension != ".sat") {
        refused.result = services::Result::failure("Only model (.krv) and SAT (.sat) files can be opened this way.");
        return refused;
    }
    std::error_code error;
    // The overload with an error code does not throw; a missing path gives false and is refused by
    // the open below. Folders are tested first because on some systems opening one as a stream
    // succeeds.
    if (std::filesystem::is_directory(path, error)) {
        refused.result = services::Result::failure("\"" + path.string() + "\" is a folder, not a file.");
        return refused;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        refused.result = services::Result::failure("\"" + path.string() + "\" can not be read.");
        return refused;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        refused.result = services::Result::failure("Reading \"" + path.string() + "\" failed.");
        return refused;
    }
    return prescan_model_text(text, extension == ".krv");
}

bool CheckDocumentVersion(const std::filesystem::path& path)
{
    const PrescanResult prescan = prescan_model_file(path);
    if (!prescan.result.ok()) {
        if (!prescan.result.message().empty())
            services::message_box(prescan.result.message());
        return false;
    }
    // Reached only by accepted files, so a refused one leaves the version as it was. A SAT file
    // without a root has no version and counts as current.
    set_file_model_version(prescan.model_version.value_or(get_current_model_version()));
    return true;
}

}  // namespace shell
