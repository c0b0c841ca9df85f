// libFuzzer target for model files that hold the plain flat and bend
// features: any input must give an outcome, never a crash or a hang, and a
// refused model leaves nothing behind.

#include "features/register_feature_classes.h"
#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = (register_feature_classes(), true);
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    smpart_manager* root = nullptr;
    ENTITY_LIST all;
    const outcome result = api_open_model_text(text, root, &all);
    if (!result.ok() && (root != nullptr || all.iteration_count() != 0))
        __builtin_trap();
    (void)api_run([&] {
        for (ENTITY* e : all)
            if (!e->is_lost())
                e->lose();
    });
    return 0;
}
