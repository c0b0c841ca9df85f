#include "platform/services/string_table.h"

#include "platform/services/program_files.h"
#include "platform/services/settings_profile.h"
#include "platform/services/string_table_format.h"

#include <map>
#include <mutex>

namespace services {

// The English table, compiled in from data/strings/en.txt so that English
// never depends on where the data folder is (tests swap it out).
std::string_view built_in_english_table();

namespace {

struct LoadedTables {
    std::mutex mutex;
    bool loaded = false;
    StringTable english;
    StringTable selected;  // empty when the selected language is English
};

LoadedTables& tables()
{
    static LoadedTables instance;
    return instance;
}

void load_if_needed(LoadedTables& loaded)
{
    if (loaded.loaded)
        return;
    loaded.english = parse_string_table(built_in_english_table());
    loaded.selected.clear();
    const std::string code = selected_language_code();
    if (code != "en") {
        if (const std::optional<std::string> text = read_program_file("strings/" + code + ".txt"))
            loaded.selected = parse_string_table(*text);
    }
    loaded.loaded = true;
}

}  // namespace

std::string selected_language_code()
{
    // The "Language" numbers name these languages; 0, 3 and unknown values
    // leave the program in its own language, English.
    switch (SettingsProfile::current().get_int("Setup", "Language", 0)) {
    case 1:
        return "sv";
    case 2:
        return "de";
    case 5:
        return "zh_TW";
    case 6:
        return "fr";
    case 7:
        return "ja";
    default:
        return "en";
    }
}

std::optional<std::string> find_string(int id)
{
    LoadedTables& loaded = tables();
    const std::lock_guard lock(loaded.mutex);
    load_if_needed(loaded);
    if (const auto found = loaded.selected.find(id); found != loaded.selected.end())
        return found->second;
    if (const auto found = loaded.english.find(id); found != loaded.english.end())
        return found->second;
    return std::nullopt;
}

std::string load_string(int id) { return find_string(id).value_or(std::string()); }

void reload_string_tables()
{
    LoadedTables& loaded = tables();
    const std::lock_guard lock(loaded.mutex);
    loaded.loaded = false;
}

}  // namespace services
