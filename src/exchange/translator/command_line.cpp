/*
 * Turns the argument list into a checked request, or into a refusal with its reason. Parsing stops
 * at the first problem, and the result still carries the request as far as it was read. Values are
 * first stored as plain text; only after the loop over the arguments come the checks for clashes
 * of the log path, missing files, the SAT version and the pair of file kinds, in that order.
 */
#include "exchange/translator/command_line.h"

#include "platform/kernel/sat/file_info.h"

#include <charconv>
#include <filesystem>
#include <set>

namespace {

// "14.0" -> 1400. Only digits, one point, digits.
bool parse_version_text(const std::string& text, int& version)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos || point == 0 || point + 1 == text.size())
        return false;
    int major = 0;
    int minor = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so the end pointer is compared as
    // well: "14x.0" stops at the x, and "14.0.1" stops at the second point, before the end of the
    // text.
    auto [major_end, major_ec] = std::from_chars(begin, begin + point, major);
    if (major_ec != std::errc() || major_end != begin + point)
        return false;
    auto [minor_end, minor_ec] = std::from_chars(begin + point + 1, end, minor);
    if (minor_ec != std::errc() || minor_end != end || minor > 99)
        return false;
    // The minor part was held to 99 so that it cannot spill into the major part: "14.5" gives
    // 1405, "7.10" gives 710.
    version = 100 * major + minor;
    return true;
}

bool names_same_file(const std::string& a, const std::string& b)
{
    // An option not given leaves its path empty, and that must not match anything, since the clash
    // checks run before missing paths are refused.
    if (a.empty() || b.empty())
        return false;
    if (a == b)
        return true;
    // Finds one file behind two spellings or a link. The error code keeps a file that does not
    // exist yet from throwing; the answer is then false.
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

// Works on a copy of the result, so the request read so far, with its log path, travels back with
// the error.
CommandLineResult refuse(CommandLineResult result, std::string error)
{
    result.ok = false;
    result.error = std::move(error);
    return result;
}

// Answers an empty string when the pair is fine. Exactly one side must be SAT, so SAT to SAT is
// refused just as STEP to IGES is.
std::string kinds_error(const TranslatorRequest& r)
{
    const std::string handled = "; the endings handled are " + std::string(handled_file_endings());
    if (r.input_kind == FileKind::unknown)
        return "the kind of input file \"" + r.input_path + "\" is not supported" + handled;
    if (r.output_kind == FileKind::unknown)
        return "the kind of output file \"" + r.output_path + "\" is not supported" + handled;
    const bool import = r.output_kind == FileKind::sat && r.input_kind != FileKind::sat;
    const bool export_ = r.input_kind == FileKind::sat && r.output_kind != FileKind::sat;
    if (!import && !export_)
        return std::string("cannot convert ") + file_kind_name(r.input_kind) + " to " + file_kind_name(r.output_kind) +
               ": one side must be SAT, the other STEP or IGES";
    return {};
}

}  // namespace

CommandLineResult parse_command_line(const std::vector<std::string>& args)
{
    CommandLineResult result;
    TranslatorRequest& r = result.request;
    // Help is looked for before anything else, so it is given even when the rest of the line would
    // be refused.
    for (const std::string& arg : args)
        if (arg == "-h" || arg == "--help") {
            result.ok = true;
            result.help = true;
            return result;
        }
    std::set<std::string> seen;
    std::string version_text;

    // Read -log first so that any later complaint can reach the log file.
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "-log") {
            r.log_path = args[i + 1];
            break;
        }

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Only option positions get here, because the value is skipped below: in "-i -o -o
        // out.sat" the first -o is the input's name and the second is no repeat.
        if (!seen.insert(option).second && option.starts_with("-"))
            return refuse(result, "option " + option + " given twice");
        if (option == "-write_ap214") {
            r.write_ap214 = true;
            continue;
        }
        std::string* target = nullptr;
        if (option == "-log")
            target = &r.log_path;
        else if (option == "-path")
            target = &r.program_folder;
        else if (option == "-acis_write_version")
            target = &version_text;
        else if (option == "-i")
            target = &r.input_path;
        else if (option == "-o")
            target = &r.output_path;
        else if (option.starts_with("-"))
            return refuse(result, "unknown option " + option);
        else
            return refuse(result, "unexpected argument \"" + option + "\"");
        // The value is always the next argument, whatever it looks like: a
        // file name may start with a dash.
        if (i + 1 >= args.size())
            return refuse(result, "option " + option + " needs a value");
        *target = args[++i];
        // With empty values refused here, an empty string after the loop means the option was not
        // given.
        if (target->empty())
            return refuse(result, "option " + option + " has an empty value");
    }

    if (!r.log_path.empty() && names_same_file(r.log_path, r.input_path)) {
        r.log_path.clear();  // opening the log would wipe the input
        return refuse(result, "the log file and the input file are the same file");
    }
    if (!r.log_path.empty() && names_same_file(r.log_path, r.output_path)) {
        // Cleared here too, or the caller would be handed a log path that is also the output's.
        r.log_path.clear();
        return refuse(result, "the log file and the output file are the same file");
    }
    if (r.input_path.empty())
        return refuse(result, "no input file (-i)");
    if (r.output_path.empty())
        return refuse(result, "no output file (-o)");
    // Without the option the request keeps its default of 1400. A given version is checked for
    // exports too.
    if (!version_text.empty()) {
        if (!parse_version_text(version_text, r.sat_save_version))
            return refuse(result, "-acis_write_version \"" + version_text + "\" is not a version such as 14.0");
        if (r.sat_save_version < SAT_OLDEST_WRITE_VERSION || r.sat_save_version > SAT_NEWEST_WRITE_VERSION)
            return refuse(result, "SAT version " + version_text + " cannot be written (7.0 to 24.0)");
    }
    r.input_kind = file_kind_of(r.input_path);
    r.output_kind = file_kind_of(r.output_path);
    if (std::string error = kinds_error(r); !error.empty())
        return refuse(result, error);
    result.ok = true;
    return result;
}

// The default and the range of versions stand here as plain text, as does the range in the refusal
// above, so a change of the constants or of the request's default must be carried over by hand.
const char* command_line_usage()
{
    return "usage: kvx_trans [-log <log file>] [-path <program folder>] [-acis_write_version <major.minor>]\n"
           "                 [-write_ap214] -i <input> -o <output>\n"
           "       kvx_trans -h | --help\n"
           "\n"
           "Converts STEP and IGES files to and from SAT text files; one side must be SAT.\n"
           "  import: -i <file.step|file.stp|file.iges|file.igs> -o <file.sat>\n"
           "  export: -i <file.sat> -o <file.step|file.stp|file.iges|file.igs>\n"
           "\n"
           "Options (each value is the next argument, even when it starts with a dash):\n"
           "  -i <file>                 the file to read\n"
           "  -o <file>                 the file to write; it appears only when complete\n"
           "  -log <file>               also write each step and every error (\"ERROR: ...\") to this\n"
           "                            file; errors always go to standard error\n"
           "  -path <folder>            the calling program's folder; accepted for the caller's\n"
           "                            sake, the conversion needs nothing from it\n"
           "  -acis_write_version <v>   the SAT save version written on import, 7.0 to 24.0\n"
           "                            (default 14.0)\n"
           "  -write_ap214              write STEP as AP214 instead of AP203\n"
           "  -h, --help                print this text and exit\n"
           "\n"
           "Exit codes:\n"
           "  0  the output file is complete\n"
           "  1  bad command line: unknown option, missing value, unsupported file ending\n"
           "  2  the input is missing, not a regular file, empty or unreadable\n"
           "  3  the input is corrupt or holds nothing to convert\n"
           "  4  the input's format is not supported on this platform (CATIA V4)\n"
           "  5  the output could not be written or put in place\n"
           "  6  the geometry could not be converted\n";
}
