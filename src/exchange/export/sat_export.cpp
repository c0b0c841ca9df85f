/*
 * Turns an entity list into SAT text in memory, then either writes it to the target or feeds it to
 * the translator program through a temporary file. Both exports refuse an empty list first, change
 * the process-wide save settings only inside a ScopedExportSettings, and have the old settings
 * back before the text goes to a file. Clean-up hangs on scope objects, so an early return still
 * removes the temporary SAT file, the temporary log and the staging folder made so far.
 */
#include "exchange/export/sat_export.h"

#include "exchange/run/translator_process.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/services/atomic_file.h"
#include "platform/services/messages.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace exchange {
namespace {

constexpr int kNoPartToExport = 41466;
constexpr int kSatExportError = 41468;

// Sets the save version and header for one export and puts the previous
// ones back when it ends: the model's own saves must not inherit them.
class ScopedExportSettings {
public:
    // Only captures the current state. It has to be constructed before api_save_version or
    // set_header is called, or the export's own values would be the ones put back.
    ScopedExportSettings() : version_(configured_save_version()), info_(current_file_info()) {}
    ~ScopedExportSettings()
    {
        api_save_version(version_);
        // The same two flags as in set_header, so what is put back matches what an export changes.
        api_set_file_info(FileIdent | FileUnits, info_);
    }
    ScopedExportSettings(const ScopedExportSettings&) = delete;
    ScopedExportSettings& operator=(const ScopedExportSettings&) = delete;

private:
    int version_;
    FileInfo info_;
};

outcome set_header(const ExportHeader& header)
{
    // Starts from the current info, so the fields not set below keep their values.
    FileInfo info = current_file_info();
    info.set_product_id(exported_product_id());
    info.set_units(header.inches ? 25.4 : 1.0);
    return api_set_file_info(FileIdent | FileUnits, info);
}

// The list as SAT text in the current save version, under our header.
outcome sat_text_of(const ENTITY_LIST& list, const ExportHeader& header, std::string& text)
{
    // This leaves the process-wide header changed, so callers hold a ScopedExportSettings around
    // the call.
    outcome result = set_header(header);
    if (result.ok())
        result = api_save_entity_list_to_text(list, text);
    return result;
}

outcome no_part_to_export()
{
    services::message_box(kNoPartToExport);
    return make_failure(KERN_BAD_ARGUMENT, "No part to export");
}

std::string save_error_text(const outcome& result)
{
    // The fixed text takes 33 characters, a 32-bit number at most 11 and the terminator one: 45 in
    // all, so nothing is cut off.
    char text[64];
    std::snprintf(text, sizeof text, "ERROR exporting SAT file\nCode = %d.", static_cast<int>(result.error_number()));
    return text;
}

void remove_quietly(const std::filesystem::path& path)
{
    // The error_code overload reports a failure instead of throwing. Destructors call this, and an
    // exception leaving one would end the program.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Removes the file when the scope ends, whatever happened.
struct RemovedAtEnd {
    std::filesystem::path path;
    ~RemovedAtEnd()
    {
        // An empty path means there is nothing to remove; temporary_log stays that way when the
        // caller named a log.
        if (!path.empty())
            remove_quietly(path);
    }
};

// A folder of our own beside the target, where the translator writes (its
// own pending file included). A result is renamed out of it onto the
// target, on the same file system; whatever is left goes with the folder.
class StagingFolder {
public:
    explicit StagingFolder(const std::filesystem::path& target)
    {
        // A bare name such as "part.stp" has no parent path, so the current folder stands in for
        // it.
        const std::filesystem::path parent = target.parent_path().empty() ? "." : target.parent_path();
        std::string pattern = (parent / ".kvx_export-XXXXXX").string();
        // mkdtemp replaces the six X's inside pattern itself, so pattern then holds the real name.
        // On failure folder_ stays empty, which made() reports.
        if (mkdtemp(pattern.data()) != nullptr)
            folder_ = pattern;
    }
    ~StagingFolder()
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool made() const { return !folder_.empty(); }
    // The target's name inside the folder: the translator picks the format by it.
    std::filesystem::path path_for(const std::filesystem::path& target) const { return folder_ / target.filename(); }

private:
    std::filesystem::path folder_;
};

std::vector<std::string> export_arguments(const std::filesystem::path& log, const std::filesystem::path& sat,
                                          const std::filesystem::path& output, bool ap214)
{
    std::vector<std::string> args = {"-log", log.string()};
    if (ap214)
        args.push_back("-write_ap214");
    for (const std::string& arg : {std::string("-i"), sat.string(), std::string("-o"), output.string()})
        args.push_back(arg);
    return args;
}

}  // namespace

const char* exported_product_id() { return "Korvane for Windows (https://www.korvane.example)"; }

outcome api_qvl_export_sat(const ENTITY_LIST& list, const std::filesystem::path& output, std::string_view version,
                           const ExportHeader& header)
{
    if (list.iteration_count() == 0)
        return no_part_to_export();
    if (output.empty())
        return make_failure(KERN_BAD_ARGUMENT, "No file name to export to.");
    // Decided before any process-wide setting is touched, so an unsupported version has nothing to
    // undo.
    const std::optional<SatVersion> wanted = sat_version_from_text(version);
    if (!wanted)
        return make_failure(SAT_UNSUPPORTED_VERSION,
                            "SAT version " + std::string(version) + " can not be written (7.0 to 14.0 only).");
    std::string text;
    outcome result;
    {
        // The block ends before the result is looked at, so the old settings are already back when
        // the message box opens or the file is written.
        ScopedExportSettings restore;
        result = api_save_version(wanted->major, wanted->minor);
        if (result.ok())
            result = sat_text_of(list, header, text);
    }
    if (!result.ok()) {
        services::message_box(save_error_text(result));
        return result;
    }
    std::string error;
    if (!services::write_file_atomically(output, text, &error))
        return make_failure(SAT_IO_ERROR, "The file " + output.string() + " can not be written: " + error);
    return result;
}

outcome api_qvl_export_with_translator(const ENTITY_LIST& list, const std::filesystem::path& output,
                                       const TranslatorExport& how)
{
    if (list.iteration_count() == 0)
        return no_part_to_export();
    const TranslatedKind kind = translated_kind_of(output);
    if (kind == TranslatedKind::none)
        return make_failure(KERN_BAD_ARGUMENT, "Only STEP and IGES files are written through the translator.");
    std::error_code error;
    // With the error argument, a missing program or an unreadable path gives false here instead of
    // an exception.
    if (!std::filesystem::is_regular_file(how.program, error)) {
        const std::string text = "ERROR: No " + how.program.string() + " found.";
        services::message_box(text);
        return make_failure(KERN_NOT_AVAILABLE, text);
    }

    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::optional<std::filesystem::path> sat = services::create_unique_file(temp, "kvx_export", ".sat");
    if (!sat)
        return make_failure(SAT_IO_ERROR, "No temporary file could be made.");
    // The file exists from here on, so its guard comes before the next step that can return.
    RemovedAtEnd sat_file{*sat};
    RemovedAtEnd temporary_log;
    std::filesystem::path log = how.log_path;
    if (log.empty()) {
        const std::optional<std::filesystem::path> made = services::create_unique_file(temp, "kvx_export", ".log");
        if (!made)
            return make_failure(SAT_IO_ERROR, "No temporary file could be made.");
        // Storing the path in the guard too is what marks this log for removal; a caller's own
        // log_path never gets there.
        log = temporary_log.path = *made;
    }

    std::string text;
    outcome saved;
    {
        // No save version is chosen here, unlike in api_qvl_export_sat: the text comes out in the
        // configured one, and the guard is there for the header.
        ScopedExportSettings restore;
        saved = sat_text_of(list, how.header, text);
    }
    if (!saved.ok())
        return saved;
    std::string write_error;
    if (!services::write_file_atomically(*sat, text, &write_error))
        return make_failure(SAT_IO_ERROR, "The temporary SAT file can not be written: " + write_error);

    const StagingFolder staging(output);
    if (!staging.made())
        return make_failure(SAT_IO_ERROR,
                            "The file " + output.string() + " can not be written: no file can be made in its folder.");
    const std::filesystem::path staged = staging.path_for(output);
    // The schema counts for STEP only: "a.igs" with step_schema 1 gives false, and so does "a.stp"
    // with step_schema 0.
    const bool ap214 = kind == TranslatedKind::step && (how.step_schema == 1 || how.step_schema == 2);
    const services::Result run =
        run_translator_process(how.program, export_arguments(log, *sat, staged, ap214), log, staged, how.while_waiting);
    // Tested ahead of the general failure, so that a stopped run is reported as KERN_INTERRUPTED
    // and not as API_FAILED.
    if (run.was_cancelled())
        return make_failure(KERN_INTERRUPTED, "The translation was stopped.");
    if (!run.ok())
        return make_failure(API_FAILED, run.message());
    std::filesystem::rename(staged, output, error);
    if (error)
        return make_failure(SAT_IO_ERROR, "The file " + output.string() + " can not be written: " + error.message());
    return outcome();
}

outcome api_qvl_import_catia_v4(const std::filesystem::path& input)
{
    return make_failure(KERN_NOT_AVAILABLE,
                        "CATIA V4 files (" + input.filename().string() + ") are not supported here.");
}

}  // namespace exchange
