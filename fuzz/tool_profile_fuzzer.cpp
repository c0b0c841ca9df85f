// libFuzzer target for the tool library's reader of tool profile files: any
// bytes either give a reason or a tool of a known kind with one value per
// symbol of that kind.

#include "press_brake_tools/tool_library.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reading = press_brake_tools::read_tool_text(text, "fuzz.lower");
    if (reading.values) {
        const int kind = static_cast<int>(reading.values->kind);
        if (kind < 10 || (kind > 15 && kind < 20) || kind > 25)
            __builtin_trap();
        if (reading.values->values.size() != press_brake_tools::tool_kind_values(reading.values->kind).size())
            __builtin_trap();
    } else if (reading.error.empty()) {
        __builtin_trap();
    }
    return 0;
}
