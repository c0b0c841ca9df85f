/*
 * Sorts files into kinds by extension alone, without opening them, and names the translated
 * formats.
 */
#include "session/file_kind.h"

#include "platform/services/file_kinds.h"

namespace session {

FileKind file_kind_of(const std::filesystem::path& path)
{
    // Lowercasing first lets one comparison serve either case: "PLATE.STP" gives ".stp" and so
    // step.
    const std::string extension = lowercase_extension(path);
    if (extension == ".krv")
        return FileKind::model_file;
    if (extension == ".sat")
        return FileKind::sat_file;
    if (extension == ".stp" || extension == ".step")
        return FileKind::step;
    if (extension == ".igs" || extension == ".iges")
        return FileKind::iges;
    return FileKind::unknown;
}

bool goes_through_translator(FileKind kind) { return kind == FileKind::step || kind == FileKind::iges; }

std::string translated_format_name(FileKind kind)
{
    switch (kind) {
    case FileKind::step:
        return "STEP";
    case FileKind::iges:
        return "IGES";
    // An empty name tells the caller that the kind is not a translated one.
    default:
        return {};
    }
}

}  // namespace session
