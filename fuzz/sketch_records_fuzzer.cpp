// libFuzzer target for model files that hold sketch planes, construction
// lines, snap points and constraint marks: any input must give an outcome,
// never a crash or a hang (a looping list or chain is refused), and a refused
// model leaves nothing behind.

#include "model_text_open.h"
#include "sketch/register_sketch_classes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (register_sketch_classes(), true);
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    open_model_text_and_let_go(text);
    return 0;
}
