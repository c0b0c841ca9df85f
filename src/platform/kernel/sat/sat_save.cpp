#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity.h"
#include "platform/kernel/entity/part.h"
#include "platform/kernel/math/tolerances.h"
#include "platform/kernel/sat/file_info.h"
#include "platform/kernel/sat/sat_context.h"
#include "platform/kernel/sat/sat_file.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <ostream>
#include <system_error>

namespace {

// "Mon Jan 13 10:00:00 2025", in English whatever the locale.
std::string ctime_text(std::time_t now)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm t{};
    localtime_r(&now, &t);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %s %2d %02d:%02d:%02d %d", days[t.tm_wday % 7], months[t.tm_mon % 12], t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
    return buf;
}

// The moment a file says it was saved: now, or SOURCE_DATE_EPOCH (seconds
// since 1970) when the environment sets it, the common convention for
// output that must come out byte-identical from one run to the next.
std::time_t save_time()
{
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        long long seconds = 0;
        const char* end = epoch + std::strlen(epoch);
        const auto [stop, error] = std::from_chars(epoch, end, seconds);
        if (error == std::errc() && stop == end && seconds >= 0)
            return static_cast<std::time_t>(seconds);
    }
    return std::time(nullptr);
}

std::string real_text(double v)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

void append_counted(std::string& out, const std::string& text)
{
    out += std::to_string(text.size());
    out += ' ';
    out += text;
}

std::string header_text(int version, int records, int top_level)
{
    const FileInfo& info = current_file_info();
    std::string h = std::to_string(version) + ' ' + std::to_string(records) + ' ' + std::to_string(top_level) + " 0\n";
    // Counted strings without '@', as the family's own writers do.
    append_counted(h, info.product_id());
    h += ' ';
    append_counted(h, info.acis_version());
    h += ' ';
    append_counted(h, ctime_text(save_time()));
    h += '\n';
    h += real_text(info.units()) + ' ' + real_text(SPAresabs) + ' ' + real_text(SPAresnor) + '\n';
    return h;
}

class save_context_scope {
public:
    explicit save_context_scope(sat_save_context* ctx) : previous_(current_save_context())
    {
        current_save_context() = ctx;
    }
    ~save_context_scope() { current_save_context() = previous_; }
    save_context_scope(const save_context_scope&) = delete;
    save_context_scope& operator=(const save_context_scope&) = delete;

private:
    sat_save_context* previous_;
};

void save_to_text(const ENTITY_LIST& list, std::string& text)
{
    sat_save_context ctx;
    ctx.version = configured_save_version();
    ENTITY_LIST save_list;
    for (ENTITY* e : list)
        if (!e->is_lost())
            save_list.add(e);
    const int top_level = save_list.count();
    ctx.text.reserve(static_cast<std::size_t>(top_level) * 96);  // typical record length, avoids regrowth
    {
        save_context_scope scope(&ctx);
        // write_ptr appends what the records point to, so the list grows
        // while it is written.
        for (int i = 0; i < save_list.count(); ++i) {
            if ((i & 4095) == 4095)
                check_interrupt();
            ctx.record = i;
            save_list[i]->save(save_list);
        }
    }
    // The header goes in front of the records in place: the records of a
    // large model run to hundreds of megabytes, and a second buffer for
    // the whole text would cost a fresh allocation and a full copy.
    ctx.text.insert(0, header_text(ctx.version, save_list.count(), top_level));
    ctx.text += "End-of-ACIS-data\n";
    text = std::move(ctx.text);
}

}  // namespace

outcome api_save_entity_list_to_text(const ENTITY_LIST& list, std::string& text)
{
    return api_run([&] { save_to_text(list, text); });
}

outcome api_save_entity_list(std::ostream& out, const ENTITY_LIST& list)
{
    std::string text;
    outcome result = api_save_entity_list_to_text(list, text);
    if (!result.ok())
        return result;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out)
        return make_failure(SAT_IO_ERROR, "writing the SAT text failed");
    return result;
}

outcome api_save_entity_list(const std::string& file_name, const ENTITY_LIST& list)
{
    std::string text;
    outcome result = api_save_entity_list_to_text(list, text);
    if (!result.ok())
        return result;
    // Written beside the target and renamed into place, so a failed write
    // never leaves a cut-off file under the real name.
    const std::string temp = file_name + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return make_failure(SAT_IO_ERROR, "cannot write " + file_name);
        }
    }
    if (std::rename(temp.c_str(), file_name.c_str()) != 0) {
        std::remove(temp.c_str());
        return make_failure(SAT_IO_ERROR, "cannot write " + file_name);
    }
    return result;
}

outcome api_part_save(PART* part, std::ostream& out)
{
    if (part == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no part");
    ENTITY_LIST list;
    part->entities(list);
    return api_save_entity_list(out, list);
}

outcome api_part_save(PART* part, const std::string& file_name)
{
    if (part == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no part");
    ENTITY_LIST list;
    part->entities(list);
    return api_save_entity_list(file_name, list);
}

outcome api_part_entities(const PART* part, ENTITY_LIST& entities)
{
    if (part == nullptr)
        return make_failure(KERN_BAD_ARGUMENT, "no part");
    part->entities(entities);
    return outcome();
}
