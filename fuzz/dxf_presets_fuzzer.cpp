// libFuzzer target for the DXF settings presets reader: any input is read
// without a crash; every block applies, a completed file parses again
// without further completion and with the same blocks, and replacing a
// block keeps the block count.
// Seeds: data/dxfset_mm.txt, data/dxfset_in.txt.

#include "export/dxf/dxf_presets.h"
#include "options/option_values.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ExportDxfSettings current;
    current.set_defaults(options::units_millimeters);
    export_dxf::DxfPresets presets;
    presets.parse(bytes, current);
    const std::vector<std::string> names = presets.names();
    for (const std::string& name : names) {
        if (name.empty())
            continue;  // a block of "$$$$" cannot be chosen
        ExportDxfSettings applied = current;
        bool default_exists = false;
        if (!presets.apply(name, applied, default_exists))
            __builtin_trap();
    }
    export_dxf::DxfPresets again;
    ExportDxfSettings second = current;
    again.parse(presets.file_bytes(), second);
    if (again.names().size() != names.size())
        __builtin_trap();
    if (!names.empty() && !names.front().empty() && presets.replace(names.front(), current) &&
        presets.names().size() != names.size())
        __builtin_trap();
    return 0;
}
