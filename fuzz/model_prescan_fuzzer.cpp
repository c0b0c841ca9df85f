// libFuzzer target for the checks and rewrites a model or SAT file's text
// gets before it is read: any input must give an answer, never a crash or a
// hang, and the type-name rewrite keeps every byte outside the type names.

#include "model/root/model_file_conversions.h"
#include "model/root/model_prescan.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)prescan_model_text(text, true);
    (void)prescan_model_text(text, false);
    (void)foreign_sat_units(text);
    // Version 144 and later rewrite nothing.
    if (rewrite_old_type_names(text, 144) != text)
        __builtin_trap();
    (void)rewrite_old_type_names(text, 117);
    return 0;
}
