// libFuzzer target for the material library reader: any input is read or
// refused with a line, never a crash; what is read writes back byte for
// byte and survives an edit of its first block.
// Seeds: data/materials_metric.txt, data/materials_inch.txt.

#include "compensation/material_library.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto library = compensation::MaterialLibrary::parse(bytes);
    if (!library)
        return 0;
    if (library->bytes() != bytes)
        __builtin_trap();
    if (library->size() > 0) {
        compensation::MaterialRecord record = library->at(0);
        record.RM += 1;
        library->replace(0, record);
        if (!compensation::MaterialLibrary::parse(library->bytes()))
            __builtin_trap();
    }
    return 0;
}
