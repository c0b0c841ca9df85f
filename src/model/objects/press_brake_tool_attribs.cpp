#include "model/objects/press_brake_tool_attribs.h"

#include "model/framework/find_attrib.h"

#include <cmath>

KERNEL_ENTITY_DEF(attrib_vorazuz_tool_upper, "attrib_vorazuz_tool_upper")
KERNEL_ENTITY_DEF(attrib_vorazuz_tool_lower, "attrib_vorazuz_tool_lower")

namespace {

template <std::size_t N>
void write_reals(const std::array<double, N>& values)
{
    for (double v : values)
        write_real(v);
}

template <std::size_t N>
void read_reals(std::array<double, N>& values)
{
    for (double& v : values)
        v = read_real();
}

}  // namespace

attrib_vorazuz_tool_upper::attrib_vorazuz_tool_upper(ENTITY* owner) : attrib_qvl(owner) {}

void attrib_vorazuz_tool_upper::save_common(ENTITY_LIST& list) const
{
    write_id_level("attrib_vorazuz_tool_upper", LEVEL);
    attrib_qvl::save_common(list);
    write_reals(Dimension);
    write_real(ShapeCode);
    write_reals(Value);
}

void attrib_vorazuz_tool_upper::restore_common()
{
    attrib_qvl::restore_common();
    read_reals(Dimension);
    // Written as a real; a code is a whole number, so round, not truncate.
    const double code = read_real();
    ShapeCode = std::isfinite(code) && std::fabs(code) < 1e9 ? static_cast<int>(std::lround(code)) : 0;
    read_reals(Value);
}

void attrib_vorazuz_tool_upper::copy_fields(const attrib_vorazuz_tool_upper& from)
{
    Dimension = from.Dimension;
    ShapeCode = from.ShapeCode;
    Value = from.Value;
}

attrib_vorazuz_tool_lower::attrib_vorazuz_tool_lower(ENTITY* owner) : attrib_qvl(owner) {}

void attrib_vorazuz_tool_lower::save_common(ENTITY_LIST& list) const
{
    write_id_level("attrib_vorazuz_tool_lower", LEVEL);
    attrib_qvl::save_common(list);
    write_reals(Dimension);
    write_int(ShapeCode);
    write_reals(Value);
}

void attrib_vorazuz_tool_lower::restore_common()
{
    attrib_qvl::restore_common();
    read_reals(Dimension);
    ShapeCode = read_int();
    read_reals(Value);
}

void attrib_vorazuz_tool_lower::copy_fields(const attrib_vorazuz_tool_lower& from)
{
    Dimension = from.Dimension;
    ShapeCode = from.ShapeCode;
    Value = from.Value;
}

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
