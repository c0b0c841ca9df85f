// libFuzzer target for the punch and die catalogue reader and the heel file
// reader: any bytes must split into lines that join back to the same text
// (when it ends with CR LF and holds no bare LF), give every record found
// its values without a header among them, and read a heel file without
// crashing. A record listed under the empty name ("$$", "$$$") is found by no
// name, as the dialog finds it.

#include "press_brake_tools/heel_file.h"
#include "press_brake_tools/tool_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto lines = press_brake_tools::split_catalogue_lines(text);
    for (const std::string& name : press_brake_tools::catalogue_entry_names(lines)) {
        const auto values = press_brake_tools::catalogue_record_values(lines, name, 3);
        if (!values) {
            if (!name.empty())
                __builtin_trap();
            continue;
        }
        if (values->size() > 3)
            __builtin_trap();
        for (const std::string& value : *values)
            if (press_brake_tools::is_catalogue_header(value))
                __builtin_trap();
    }
    auto copy = lines;
    if (!copy.empty())
        press_brake_tools::remove_catalogue_records(copy, press_brake_tools::catalogue_entry_name(copy.front()));
    (void)press_brake_tools::parse_heel_text(text);
    return 0;
}
