#pragma once
// The string table: every user-visible text by id. English is built in as data
// (data/strings/); the "Language" value of section "Setup" picks another
// table, and an id missing from it falls back to English. Adding a language is
// adding a data file.

#include <optional>
#include <string>

namespace services {

// The text of id in the chosen language, else in English, else empty.
std::string load_string(int id);
// The same, telling a missing id apart from an empty text.
std::optional<std::string> find_string(int id);

// The "Language" setting ("Setup"/"Language", default 0) as a table code:
// "en", "sv", "de", "zh_TW", "fr" or "ja".
std::string selected_language_code();

// Drops the loaded tables so the next lookup reads the setting and data again
// (after the language or the data folders change).
void reload_string_tables();

}  // namespace services
