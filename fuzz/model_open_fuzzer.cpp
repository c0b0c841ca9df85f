// libFuzzer target for opening model files: any input must give an outcome,
// never a crash or a hang, and a refused model leaves nothing behind.

#include "model_text_open.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)stated_model_version(text);
    open_model_text_and_let_go(text);
    return 0;
}
