// libFuzzer target for model files that hold the plain flat and bend
// features: any input must give an outcome, never a crash or a hang, and a
// refused model leaves nothing behind.

#include "features/register_feature_classes.h"
#include "model_text_open.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (register_feature_classes(), true);
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    open_model_text_and_let_go(text);
    return 0;
}
