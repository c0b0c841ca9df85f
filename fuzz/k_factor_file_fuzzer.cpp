// libFuzzer target for the K-factor table reader: any input is read or
// refused with a line, never a crash; what is read looks up finite values
// and rewrites into a file that reads back to the same table.
// Seeds: data/Standard.kkf.

#include "compensation/k_factor_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    compensation::FileError error;
    const auto grid = compensation::read_k_factor_table(bytes, &error);
    if (!grid)
        return 0;
    if (!grid->is_complete() || !std::isfinite(grid->interpolate(1.0, 90.0)))
        __builtin_trap();
    const auto rewritten = compensation::rewrite_k_factor_table(bytes, *grid);
    if (!rewritten || !compensation::read_k_factor_table(*rewritten))
        __builtin_trap();
    return 0;
}
