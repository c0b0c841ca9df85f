#pragma once
// The check both model-file fuzzers make: opening any text gives an
// outcome, never a crash or a hang, and a refused model leaves nothing
// behind. Whatever was opened is let go again.

#include "model/root/model_file.h"
#include "model/root/smpart_manager.h"
#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/entity/entity_list.h"

#include <string_view>

inline void open_model_text_and_let_go(std::string_view text)
{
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
}
