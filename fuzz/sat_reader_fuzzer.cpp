// libFuzzer target for the SAT reader: any input must give an outcome,
// never a crash, a hang or a leak. Seeds: tests/kernel/core/data/.

#include "test_entities.h"

#include "platform/kernel/bb/api_block.h"
#include "platform/kernel/sat/sat_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ENTITY_LIST top;
    sat_restore_report report;
    const outcome result = api_restore_entity_list_from_text(text, top, &report);
    if (!result.ok() && report.all.iteration_count() != 0)
        __builtin_trap();  // a failed restore must leave nothing behind
    // Whatever was read must survive a save and go away cleanly.
    std::string saved;
    (void)api_save_entity_list_to_text(report.all, saved);
    (void)api_run([&] {
        for (ENTITY* e : report.all)
            if (!e->is_lost())
                e->lose();
    });
    return 0;
}
