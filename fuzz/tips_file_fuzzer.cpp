// libFuzzer target for the tips reader: any text and any stored place must
// give tips of bounded length and end every search, never crash or hang.

#include "dialogs/shell/tips_file.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes are the stored place, the rest the file.
    const std::size_t position = std::size_t(data[0]) | (std::size_t(data[1]) << 8);
    dialogs::TipsFile tips;
    tips.Load(std::string(reinterpret_cast<const char*>(data + 2), size - 2), position);
    for (int i = 0; i < 8; ++i) {
        const auto tip = tips.NextTip();
        if (!tip)
            break;
        if (tip->size() > dialogs::TipsFile::max_tip_length || tip->empty())
            __builtin_trap();
    }
    return 0;
}
