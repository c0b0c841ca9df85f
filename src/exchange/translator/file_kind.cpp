/*
 * Tells a file's kind from the ending of its name, without opening it, and gives the kinds their
 * names for messages.
 */
#include "exchange/translator/file_kind.h"

#include <array>
#include <cctype>
#include <string>

namespace {

struct Ending {
    std::string_view text;
    FileKind kind;
};

// Endings must be in lower case, as they are compared with a lowered name. None is the tail of
// another, so their order does not matter.
constexpr std::array endings{
    Ending{".sat", FileKind::sat},      Ending{".stp", FileKind::step},     Ending{".step", FileKind::step},
    Ending{".igs", FileKind::iges},     Ending{".iges", FileKind::iges},    Ending{".model", FileKind::catia_v4},
    Ending{".exp", FileKind::catia_v4}, Ending{".div", FileKind::catia_v4}, Ending{".mod", FileKind::catia_v4},
};

// The cast to unsigned char is needed: tolower is undefined for negative values, which bytes above
// 127 can be.
std::string lower_ascii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

FileKind file_kind_of(std::string_view path)
{
    // Only the last path component counts: "dir.step/file" is no STEP file.
    const std::size_t slash = path.find_last_of('/');
    const std::string name = lower_ascii(slash == std::string_view::npos ? path : path.substr(slash + 1));
    // The name must be longer than the ending: "Part.STP" is STEP, but a file called just ".stp"
    // is unknown.
    for (const Ending& e : endings)
        if (name.size() > e.text.size() && name.ends_with(e.text))
            return e.kind;
    return FileKind::unknown;
}

const char* handled_file_endings() { return ".sat, .stp, .step, .igs, .iges"; }

const char* file_kind_name(FileKind kind)
{
    switch (kind) {
    case FileKind::sat:
        return "SAT";
    case FileKind::step:
        return "STEP";
    case FileKind::iges:
        return "IGES";
    case FileKind::catia_v4:
        return "CATIA V4";
    case FileKind::unknown:
        break;
    }
    return "unknown";
}
