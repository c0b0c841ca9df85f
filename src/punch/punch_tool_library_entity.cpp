/*
 * Wraps the punch tool library in a kernel entity and creates that entity already filled from the
 * library file.
 */
#include "punch/punch_tool_library_entity.h"

#include "platform/kernel/bb/api_block.h"

KERNEL_ENTITY_DEF_NO_FIELDS(punch_tool_library_entity, "punch_tool_library")

punch_tool_library_entity::punch_tool_library_entity() : library_(std::make_shared<punch::punch_tool_library>()) {}

bool is_punch_tool_library_entity(const ENTITY* e) { return is_type<punch_tool_library_entity>(e); }

outcome api_qvl_create_punch_tool_library(punch_tool_library_entity** out)
{
    punch_tool_library_entity* made = nullptr;
    const outcome result = api_run([&] {
        made = new punch_tool_library_entity();
        (void)made->library().read_punch_tool_library();
    });
    // The caller's pointer is written only after success, so a failed run leaves it as it was.
    if (result.ok() && out != nullptr)
        *out = made;
    return result;
}
