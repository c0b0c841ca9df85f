/*
 * Registers the two tool attributes and supplies their finders, type tests and the hooks that
 * carry the upper tool's code through the record as a real.
 */
#include "model/objects/press_brake_tool_attribs.h"

#include "model/framework/find_attrib.h"

#include <cmath>

KERNEL_ENTITY_DEF_RECORD(attrib_vorazuz_tool_upper, "attrib_vorazuz_tool_upper")
KERNEL_ENTITY_DEF_RECORD(attrib_vorazuz_tool_lower, "attrib_vorazuz_tool_lower")

attrib_vorazuz_tool_upper::attrib_vorazuz_tool_upper(ENTITY* owner) : attrib_qvl(owner) {}

void attrib_vorazuz_tool_upper::save_ShapeCode(ENTITY_LIST& /*list*/) const { write_real(ShapeCode); }

void attrib_vorazuz_tool_upper::restore_ShapeCode(int /*version*/)
{
    // A code is a whole number, so round, not truncate.
    const double code = read_real();
    // The finite and size tests run before lround, whose result is unspecified for a value it
    // cannot hold, and keep the cast within int: 11.9999 reads as 12, while NaN, infinity or 1e9
    // gives 0.
    ShapeCode = std::isfinite(code) && std::fabs(code) < 1e9 ? static_cast<int>(std::lround(code)) : 0;
}

attrib_vorazuz_tool_lower::attrib_vorazuz_tool_lower(ENTITY* owner) : attrib_qvl(owner) {}

attrib_vorazuz_tool_upper* find_attrib_vorazuz_tool_upper(const ENTITY* e)
{
    return find_first_attrib<attrib_vorazuz_tool_upper>(e);
}
attrib_vorazuz_tool_lower* find_attrib_vorazuz_tool_lower(const ENTITY* e)
{
    return find_first_attrib<attrib_vorazuz_tool_lower>(e);
}

bool is_attrib_vorazuz_tool_upper(const ENTITY* e) { return is_type<attrib_vorazuz_tool_upper>(e); }
bool is_attrib_vorazuz_tool_lower(const ENTITY* e) { return is_type<attrib_vorazuz_tool_lower>(e); }
