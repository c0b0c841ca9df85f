/*
 * Opens a model from text or from a file and hands back its root entity. The version is taken from
 * the text and set before the restore, because the records are read by it. Restoring, finding the
 * root and checking share one api_run block, in which each failure is raised as an error so that
 * the read fails as a whole. The caller's lists are filled only after that block has succeeded.
 */
#include "model/root/model_file.h"

#include <fstream>
#include <iterator>

#include "model/framework/model_version.h"
#include "model/root/model_check.h"
#include "model/root/model_root_version.h"
#include "model/root/register_model_classes.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"

namespace {

// Sets the whole-model flag for one read and clears it again.
class WholeModelRead {
public:
    WholeModelRead() { set_whole_model_io(true); }
    // Runs on every way out, exceptions included. It sets the flag to false rather than to its
    // former value, so these objects must not be nested.
    ~WholeModelRead() { set_whole_model_io(false); }
    WholeModelRead(const WholeModelRead&) = delete;
    WholeModelRead& operator=(const WholeModelRead&) = delete;
};

}  // namespace

std::optional<int> stated_model_version(std::string_view text)
{
    const std::optional<int> version = model_root_record_version(text);
    // A version equal to the current one is accepted; a newer one is treated like a missing one.
    if (!version || *version > get_current_model_version())
        return std::nullopt;
    return version;
}

outcome api_open_model_text(std::string_view text, smpart_manager*& root, ENTITY_LIST* all, ENTITY_LIST* top_level)
{
    root = nullptr;
    register_model_classes();
    const std::optional<int> version = stated_model_version(text);
    if (!version)
        return make_failure(SAT_BAD_DATA, "not a model file: no model root with a model version this system reads");
    set_file_model_version(*version);
    const WholeModelRead reading;
    smpart_manager* found = nullptr;
    sat_restore_report report;
    ENTITY_LIST top;
    // One transaction: a model that reads but fails the check is deleted again.
    const outcome result = api_run([&] {
        const outcome read = api_restore_entity_list_from_text(text, top, &report);
        // A failed outcome is only a value inside the block; raising it as an error is what makes
        // the block fail.
        if (!read.ok())
            sys_error(read.error_number(), read.error_info_ref());
        for (ENTITY* e : report.all)
            if (found == nullptr && is_smpart_manager(e))
                found = static_cast<smpart_manager*>(e);
        if (found == nullptr)
            sys_error(SAT_BAD_DATA, "the model root was not read");
        const outcome checked = check_model_structure(found, &report);
        if (!checked.ok())
            sys_error(checked.error_number(), checked.error_info_ref());
        const outcome others = run_restored_model_checks(report);
        if (!others.ok())
            sys_error(others.error_number(), others.error_info_ref());
    });
    if (!result.ok())
        return result;
    root = found;
    if (all != nullptr)
        all->add(report.all);
    if (top_level != nullptr)
        top_level->add(top);
    return result;
}

outcome api_open_model(const std::string& file_name, smpart_manager*& root, ENTITY_LIST* all)
{
    root = nullptr;
    // Binary mode keeps line ends as they are in the file, so no byte counts in the text shift.
    std::ifstream in(file_name, std::ios::binary);
    if (!in)
        return make_failure(SAT_IO_ERROR, "cannot open " + file_name);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return make_failure(SAT_IO_ERROR, "reading " + file_name + " failed");
    return api_open_model_text(text, root, all);
}
