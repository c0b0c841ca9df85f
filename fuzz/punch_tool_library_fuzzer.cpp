// libFuzzer target for the punch tool library reader: any bytes must read
// without crashing into tools whose values are finite and inside the limits
// a punch feature accepts, and the text written from them must read again
// line for line (a written line is never refused).

#include "punch/punch_tool_library.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    punch::punch_tool_library library;
    library.read_library_text(text);
    for (const punch::punch_tool* tool : library.tools()) {
        for (const double value : tool->values())
            if (!std::isfinite(value))
                __builtin_trap();
        if (tool->kind() == punch::PunchToolKind::polygon) {
            const double edges = tool->value(punch::member::number_of_edges);
            if (edges < 3.0 || edges > 24.0)
                __builtin_trap();
        }
    }
    const std::string written = library.library_text();
    std::size_t lines = 0;
    for (std::size_t at = written.find("\r\n"); at != std::string::npos; at = written.find("\r\n", at + 2))
        ++lines;
    punch::punch_tool_library again;
    if (static_cast<std::size_t>(again.read_library_text(written)) != lines)
        __builtin_trap();
    return 0;
}
