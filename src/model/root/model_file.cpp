#include "model/root/model_file.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "model/framework/model_version.h"
#include "model/root/model_check.h"
#include "model/root/register_model_classes.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"
#include "platform/kernel/sat/sat_file.h"
#include "platform/kernel/sat/sat_tokenizer.h"

namespace {

std::optional<int> whole_int(std::string_view token)
{
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size())
        return std::nullopt;
    return value;
}

bool is_pointer(std::string_view token) { return token.starts_with('$'); }

// Sets the whole-model flag for one read and clears it again.
class WholeModelRead {
public:
    WholeModelRead() { set_whole_model_io(true); }
    ~WholeModelRead() { set_whole_model_io(false); }
    WholeModelRead(const WholeModelRead&) = delete;
    WholeModelRead& operator=(const WholeModelRead&) = delete;
};

}  // namespace

// The root record is "[-n] smpart_manager-entity_qvl-kvp $attrib [tag]
// [State] [Hidden] version $last_part ...": which of the integers before the
// version are there depends on the save version and on the model version
// itself, but the version is always the last integer before the first
// pointer after the attribute pointer.
std::optional<int> stated_model_version(std::string_view text)
{
    sat_tokenizer tokens(text.data(), text.data() + text.size());
    std::string_view token;
    while (tokens.next(token)) {
        if (token.starts_with('@')) {  // a counted string: skip its text whole
            std::string_view skipped;
            const std::optional<int> length = whole_int(token.substr(1));
            if (!length || *length < 0 || !tokens.counted_text(static_cast<std::size_t>(*length), skipped))
                return std::nullopt;
            continue;
        }
        if (!token.starts_with("smpart_manager-"))
            continue;
        if (!tokens.next(token) || !is_pointer(token))  // the attribute chain
            return std::nullopt;
        std::optional<int> last;
        while (tokens.next(token) && !is_pointer(token)) {
            last = whole_int(token);
            if (!last)
                return std::nullopt;
        }
        if (!last || *last < 1 || *last > get_current_model_version())
            return std::nullopt;
        return last;
    }
    return std::nullopt;
}

outcome api_open_model_text(std::string_view text, smpart_manager*& root, ENTITY_LIST* all)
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
    // One transaction: a model that reads but fails the check is deleted again.
    const outcome result = api_run([&] {
        ENTITY_LIST top;
        const outcome read = api_restore_entity_list_from_text(text, top, &report);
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
    });
    if (!result.ok())
        return result;
    root = found;
    if (all != nullptr)
        all->add(report.all);
    return result;
}

outcome api_open_model(const std::string& file_name, smpart_manager*& root, ENTITY_LIST* all)
{
    root = nullptr;
    std::ifstream in(file_name, std::ios::binary);
    if (!in)
        return make_failure(SAT_IO_ERROR, "cannot open " + file_name);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return make_failure(SAT_IO_ERROR, "reading " + file_name + " failed");
    return api_open_model_text(text, root, all);
}
