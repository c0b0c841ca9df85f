#include "session/open_part.h"

#include "model/framework/model_version.h"
#include "model/operations/create_operations.h"
#include "model/root/model_file.h"
#include "model/root/model_file_conversions.h"
#include "model/root/model_prescan.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/math/spa_transf.h"
#include "platform/kernel/ops/body_ops.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/topology/body.h"
#include "platform/services/atomic_file.h"
#include "platform/services/file_text.h"
#include "session/translator_location.h"

namespace session {
namespace {

services::Result open_translated(const std::filesystem::path& path, OpenedPart& opened, const OpenOptions& options)
{
    const std::optional<std::filesystem::path> sat =
        services::create_unique_file(std::filesystem::temp_directory_path(), "kvx", ".sat");
    if (!sat)
        return services::Result::failure("no temporary file could be made.");
    exchange::TranslatorWaiting while_waiting;
    if (options.progress)
        while_waiting = [&options] { return options.progress(services::ProgressStep{"Import", 0, 0}); };
    const services::Result run = run_translator(translator_program(), path, *sat, while_waiting, kept_import_log());
    std::string text;
    const bool read = run.ok() && services::read_whole_file(*sat, text);
    std::error_code ignored;
    std::filesystem::remove(*sat, ignored);
    if (run.was_cancelled())
        return services::Result::cancelled();
    if (!run.ok())
        return services::Result::failure("ERROR importing " + translated_format_name(opened.kind) + " file.\n" +
                                         run.message());
    if (!read)
        return services::Result::failure("the translated file can not be read.");
    return read_sat_text(text, opened, options);
}

// The text of a model file whose root states version (the check passed it).
services::Result read_model_text(const std::string& text, int version, OpenedPart& opened)
{
    const std::string read_text = version < 144 ? rewrite_old_type_names(text, version) : text;
    ENTITY_LIST top_level;
    const outcome result = api_open_model_text(read_text, opened.root, nullptr, &top_level);
    if (!result.ok())
        return services::Result::failure(result.message());
    // The imported bodies were saved beside the root as top-level records;
    // without taking them back a reopened model would lose them, and the
    // next save would write the file without them.
    for (ENTITY* entity : top_level)
        if (auto* body = dynamic_cast<BODY*>(entity); body != nullptr && entity != opened.root)
            opened.bodies.push_back(body);
    return services::Result::success();
}

}  // namespace

services::Result open_part(const std::filesystem::path& path, OpenedPart& opened, const OpenOptions& options)
{
    opened.kind = file_kind_of(path);
    const bool model_or_sat = opened.kind == FileKind::model_file || opened.kind == FileKind::sat_file;
    // A save killed between writing and renaming left its temporary file
    // beside this one; opening the file is the first chance to clear it.
    if (model_or_sat)
        (void)services::remove_abandoned_partial_files(path);
    // A model or SAT file is checked before anything is made for it; the
    // check reads the whole file, which the open then takes.
    PrescanResult check;
    std::string text;
    if (model_or_sat) {
        check = prescan_model_file(path, opened.kind == FileKind::model_file, &text);
        if (!check.result.ok()) {
            opened.refused_by_check = true;
            return check.result;
        }
        take_prescanned_model_version(check);
    }
    if (options.before_reading && !options.before_reading(opened.kind))
        return services::Result::cancelled();
    if (model_or_sat)
        return check.model_version ? read_model_text(text, *check.model_version, opened)
                                   : read_sat_text(text, opened, options);
    if (goes_through_translator(opened.kind))
        return open_translated(path, opened, options);
    return services::Result::failure("files of this kind can not be opened.");
}

services::Result read_sat_text(const std::string& text, OpenedPart& opened, const OpenOptions& options)
{
    // A plain SAT file states no model version; the system's own records in
    // it (attributes of bodies copied out of a model) are the current ones,
    // not those of whatever model was read last.
    set_file_model_version(get_current_model_version());
    ENTITY_LIST top;
    const outcome result = api_restore_entity_list_from_text(text, top);
    if (!result.ok())
        return services::Result::failure(result.message());
    // A file in inches (or any other unit) is scaled to millimetres.
    const double scale = foreign_sat_units(text).value_or(1.0);
    opened.import_scale = scale;
    if (options.make_root && !api_qvl_create_smpart_manager(&opened.root).ok()) {
        for (ENTITY* e : top)
            api_del_entity(e);
        opened.root = nullptr;
        return services::Result::failure("no model root could be made.");
    }
    for (ENTITY* e : top) {
        if (!is_BODY(e))
            continue;
        BODY* body = static_cast<BODY*>(e);
        if (scale != 1.0) {
            api_apply_transf(body, scale_transf(scale));
            api_remove_transf(body);
        }
        opened.bodies.push_back(body);
    }
    if (options.make_root)
        opened.root->ensure_FirstSMPart();
    return services::Result::success();
}

void close_part(OpenedPart& opened)
{
    for (BODY* body : opened.bodies)
        api_del_entity(body);
    opened.bodies.clear();
    if (opened.root != nullptr)
        opened.root->lose();
    opened.root = nullptr;
}

}  // namespace session
