/*
 * Runs one conversion from request to exit code. After its checks, run_translator reserves the
 * output and, inside the engine guard, goes one of two ways: an import loads a document, flattens
 * it to bodies, bridges them to kernel entities and writes SAT; an export goes from SAT through
 * the bridge to an exchange file. Both write to the temporary file of the same PendingOutput and
 * commit it only in finish(), so a failure on the way leaves the final path as it was. Failures
 * pass through fail(), which logs the reason and hands back the code.
 */
#include "exchange/translator/translator.h"

#include "exchange/translator/body_summary.h"
#include "exchange/translator/engine_guard.h"
#include "exchange/translator/exchange_reader.h"
#include "exchange/translator/exchange_writer.h"
#include "exchange/translator/input_check.h"
#include "exchange/translator/loose_face_healing.h"
#include "exchange/translator/pending_output.h"
#include "exchange/translator/sat_bridge.h"
#include "exchange/translator/sat_files.h"
#include "exchange/translator/translator_log.h"

#include "platform/kernel/entity/entity_list.h"

#include <exception>
#include <filesystem>
#include <optional>

namespace {

ExitCode fail(TranslatorLog& log, ExitCode code, const std::string& reason)
{
    log.error(reason);
    log.info("translation failed, exit code " + std::to_string(exit_status(code)));
    return code;
}

ExitCode finish(TranslatorLog& log, PendingOutput& output)
{
    // Success is logged only after the rename; until then the result exists only under its
    // temporary name.
    if (!output.commit())
        return fail(log, ExitCode::output_failed, output.error());
    log.info("wrote \"" + output.final_path() + "\"");
    return ExitCode::success;
}

void log_bodies(TranslatorLog& log, const std::vector<TranslatedBody>& bodies)
{
    log.info(std::to_string(bodies.size()) + " bodies");
    for (std::size_t i = 0; i < bodies.size(); ++i)
        log.info("  body " + std::to_string(i + 1) + ": " + describe_body(bodies[i]));
}

ExitCode import_to_sat(const TranslatorRequest& request, TranslatorLog& log, PendingOutput& output)
{
    ExchangeLoad load = load_exchange_document(request.input_path, request.input_kind);
    // The document itself tells whether the load worked; load.code and load.message are used only
    // when it is absent.
    if (!load.document)
        return fail(log, load.code, load.message);
    for (const std::string& warning : load.warnings)
        log.warning(warning);
    FlattenResult flat = flatten_to_bodies(*load.document);
    // The notes are logged before the test for bodies, so they are in the log even when nothing
    // came out of the document.
    for (const std::string& note : flat.notes)
        log.info(note);
    if (flat.bodies.empty())
        return fail(log, ExitCode::input_corrupt, "input file \"" + request.input_path + "\" holds no shapes");
    // Logged before the bridge runs, so a body it refuses has already been described. Both count
    // from 1 over the same vector, so "body 3" means the same body in each message.
    log_bodies(log, flat.bodies);

    ENTITY_LIST bodies;
    const SatBridgeResult bridged = bodies_to_entities(flat.bodies, bodies);
    if (!bridged.ok)
        return fail(log, ExitCode::conversion_failed, bridged.message);
    const SatFileResult written = write_sat_file(bodies, output.temp_path(), request.sat_save_version);
    if (!written.ok)
        return fail(log, written.code, written.message);
    return finish(log, output);
}

ExitCode export_from_sat(const TranslatorRequest& request, TranslatorLog& log, PendingOutput& output)
{
    ENTITY_LIST entities;
    const SatFileResult read = read_sat_file(request.input_path, entities);
    if (!read.ok)
        return fail(log, read.code, read.message);
    for (const std::string& warning : read.warnings)
        log.warning(warning);

    std::vector<TranslatedBody> bodies;
    const SatBridgeResult bridged = entities_to_bodies(entities, bodies);
    if (!bridged.ok)
        return fail(log, ExitCode::conversion_failed, bridged.message);
    // A SAT file can be read without error and still hold only entities that are not bodies, which
    // the bridge passes over.
    if (bodies.empty())
        return fail(log, ExitCode::input_corrupt, "SAT file \"" + request.input_path + "\" holds no bodies");
    // A closed body that crosses as loose faces would be written as surfaces
    // only; sewn, it is written as the solid it is.
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (const int solids = heal_loose_faces(bodies[i]); solids > 0)
            log.warning("body " + std::to_string(i + 1) + " came as loose faces; sewn into " + std::to_string(solids) +
                        " solid(s)");
    // Logged after the sewing, so the log describes the bodies as they go to the writer.
    log_bodies(log, bodies);

    const StepSchema schema = request.write_ap214 ? StepSchema::ap214 : StepSchema::ap203;
    const ExchangeWriteResult written = write_exchange_file(bodies, output.temp_path(), request.output_kind, schema);
    if (!written.ok)
        return fail(log, ExitCode::output_failed, written.message);
    return finish(log, output);
}

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code ec;
    // equivalent() compares the files behind the paths, so another spelling of the path or a link
    // to the same file is found. An error lands in ec instead of being thrown and counts as "not
    // the same", as when the output does not exist yet.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

void log_request(const TranslatorRequest& request, TranslatorLog& log)
{
    std::string line = std::string(request.is_import() ? "import " : "export ") + file_kind_name(request.input_kind) +
                       " \"" + request.input_path + "\" to " + file_kind_name(request.output_kind) + " \"" +
                       request.output_path + "\"";
    if (request.is_import())
        line += ", SAT save version " + std::to_string(request.sat_save_version);
    else if (request.output_kind == FileKind::step)
        line += request.write_ap214 ? ", schema AP214" : ", schema AP203";
    log.info(line);
    // The option does no harm here, so the run goes on with a warning.
    if (request.write_ap214 && request.output_kind != FileKind::step)
        log.warning("-write_ap214 applies to STEP output only; ignored");
}

}  // namespace

ExitCode run_translator(const TranslatorRequest& request, TranslatorLog& log)
{
    log_request(request, log);
    // The formats are tested first, so an unsupported kind is refused before either file is looked
    // at.
    if (request.input_kind == FileKind::catia_v4)
        return fail(log, ExitCode::unsupported_format, "CATIA V4 files are not supported on this platform");
    if (request.output_kind == FileKind::catia_v4)
        return fail(log, ExitCode::unsupported_format, "writing CATIA V4 files is not supported on this platform");

    // This and the next test come before the reservation, so a refused input creates no temporary
    // file.
    const InputCheck input = check_input_file(request.input_path);
    if (!input.ok)
        return fail(log, input.code, input.reason);
    // Without this test, commit() would rename the result over the input.
    if (same_file(request.input_path, request.output_path))
        return fail(log, ExitCode::bad_command_line, "the input and the output are the same file");

    // Reserved before the work starts, so an unwritable folder fails at once.
    PendingOutput output(request.output_path);
    if (!output.reserved())
        return fail(log, ExitCode::output_failed, output.error());
    // Still success if the engine fails midway, because the assignment in the guarded call is then
    // never reached. engine_failure must therefore be tested before this value is returned.
    ExitCode code = ExitCode::success;
    // The engine's failures on what the input made of it (a thrown failure
    // or a fault turned into one) are refusals of the input.
    std::optional<std::string> engine_failure;
    try {
        // Standard exceptions are caught inside the guarded call and give conversion_failed. What
        // the guard itself stops comes back as text and gives input_corrupt below.
        engine_failure = run_with_engine_guard([&] {
            try {
                code =
                    request.is_import() ? import_to_sat(request, log, output) : export_from_sat(request, log, output);
            } catch (const std::exception& e) {
                code = fail(log, ExitCode::conversion_failed, std::string("conversion stopped: ") + e.what());
            }
        });
    } catch (...) {
        // Takes what is neither a standard exception nor reported by the guard, so it ends in an
        // exit code as well.
        return fail(log, ExitCode::conversion_failed, "conversion stopped by an unexpected error");
    }
    if (engine_failure)
        return fail(log, ExitCode::input_corrupt,
                    "the geometry engine failed on \"" + request.input_path + "\": " + *engine_failure);
    // On return, output is destroyed and removes its temporary file unless finish() committed it.
    return code;
}
