/*
 * Decides whether a file may be opened by finding the version its model root states and comparing
 * it with the range this program reads. The path overloads lead down to the text check: the
 * extension picks the kind of file, the file is read whole into memory, and its text is judged.
 * The outcome travels in a PrescanResult and changes no state. Only take_prescanned_model_version
 * sets the file model version from it, so that call belongs after a passed check and before the
 * read.
 */
#include "model/root/model_prescan.h"

#include <fstream>
#include <iterator>

#include "model/framework/model_version.h"
#include "model/root/model_root_version.h"
#include "platform/services/file_kinds.h"
#include "platform/services/messages.h"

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

}  // namespace

PrescanResult prescan_model_text(std::string_view text, bool is_model_file)
{
    PrescanResult result;
    const std::optional<int> version = model_root_record_version(text);
    if (!version) {
        // No root: a plain SAT file passes, a model file cannot be one.
        result.result =
            is_model_file ? services::Result::failure(std::string(no_root_message)) : services::Result::success();
        return result;
    }
    // Stored before the range test, so a refused file still reports its version. Version 103 is
    // refused as too old; 104 up to the current version passes.
    result.model_version = version;
    if (*version > get_current_model_version())
        result.result = services::Result::failure(std::string(newer_version_message));
    else if (*version < 104)
        result.result = services::Result::failure(std::string(older_version_message));
    else
        result.result = services::Result::success();
    return result;
}

PrescanResult prescan_model_file(const std::filesystem::path& path, bool is_model_file, std::string* text)
{
    PrescanResult refused;
    // With an error_code, is_directory does not throw for a path it cannot examine but answers
    // false, and opening the stream below then decides.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        refused.result = services::Result::failure("\"" + path.string() + "\" is a folder, not a file.");
        return refused;
    }
    // Binary mode keeps the bytes as stored: counted strings are skipped by length, and translated
    // line ends could shift that count.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        refused.result = services::Result::failure("\"" + path.string() + "\" can not be read.");
        return refused;
    }
    std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        refused.result = services::Result::failure("Reading \"" + path.string() + "\" failed.");
        return refused;
    }
    PrescanResult checked = prescan_model_text(read, is_model_file);
    // Moved out only after the check has viewed it. A refusal for the version still hands the text
    // over; a folder or unreadable path returns earlier and leaves *text as it was.
    if (text != nullptr)
        *text = std::move(read);
    return checked;
}

PrescanResult prescan_model_file(const std::filesystem::path& path)
{
    const std::string extension = lowercase_extension(path);
    if (extension != ".krv" && extension != ".sat") {
        PrescanResult refused;
        refused.result = services::Result::failure("Only model (.krv) and SAT (.sat) files can be opened this way.");
        return refused;
    }
    return prescan_model_file(path, extension == ".krv");
}

void take_prescanned_model_version(const PrescanResult& prescan)
{
    set_file_model_version(prescan.model_version.value_or(get_current_model_version()));
}

bool CheckDocumentVersion(const std::filesystem::path& path)
{
    const PrescanResult prescan = prescan_model_file(path);
    if (!prescan.result.ok()) {
        if (!prescan.result.message().empty())
            services::message_box(prescan.result.message());
        return false;
    }
    take_prescanned_model_version(prescan);
    return true;
}
