/*
 * Reads and writes SAT files through the kernel's calls and turns their failures into an exit code
 * and a message. Writing keeps a fixed order: save version and header are set beforehand, since
 * the save call takes neither as an argument, then the entities go to the stream, and the stream
 * is closed and tested.
 */
#include "exchange/translator/sat_files.h"

#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_file.h"

#include <fstream>

namespace {

SatFileResult sat_file_failed(ExitCode code, std::string message)
{
    SatFileResult result;
    result.code = code;
    result.message = std::move(message);
    return result;
}

}  // namespace

SatFileResult read_sat_file(const std::string& path, ENTITY_LIST& top_level)
{
    sat_restore_report report;
    const outcome result = api_restore_entity_list(path, top_level, &report);
    if (!result.ok())
        return sat_file_failed(ExitCode::input_corrupt,
                               "SAT file \"" + path + "\" is not readable: " + result.message());
    // A restore can succeed without finding a record, so this is tested apart from the outcome.
    if (report.records == 0)
        return sat_file_failed(ExitCode::input_corrupt, "SAT file \"" + path + "\" holds no entities");
    SatFileResult read;
    read.ok = true;
    read.warnings = result.warnings();
    return read;
}

SatFileResult write_sat_file(const ENTITY_LIST& entities, const std::string& path, int save_version)
{
    // 700 splits into major 7 and minor 0, and 2105 into 21 and 5.
    outcome result = api_save_version(save_version / 100, save_version % 100);
    if (!result.ok())
        return sat_file_failed(ExitCode::bad_command_line, "SAT version " + std::to_string(save_version) +
                                                               " cannot be written: " + result.message());
    FileInfo info;
    info.set_product_id(translator_product_id);
    info.set_units(1.0);  // the readers deliver millimetres
    result = api_set_file_info(FileIdent | FileUnits, info);
    if (!result.ok())
        return sat_file_failed(ExitCode::output_failed, "cannot set the SAT header: " + result.message());

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return sat_file_failed(ExitCode::output_failed, "cannot open \"" + path + "\" for writing");
    result = api_save_entity_list(out, entities);
    if (!result.ok())
        return sat_file_failed(ExitCode::output_failed, "the SAT text could not be written: " + result.message());
    // Closing writes out what is still buffered, so an error such as a full disk may show only
    // now; the stream is therefore tested once more.
    out.close();
    if (!out)
        return sat_file_failed(ExitCode::output_failed, "cannot finish writing \"" + path + "\"");
    SatFileResult written;
    written.ok = true;
    return written;
}
