#include "dialogs/panels/punch_bar_library.h"

#include <array>

#include "punch/punch_feature_base.h"

namespace dialogs {
namespace {

// The ParameterId of each tool member, kind by kind (0: no member).
constexpr std::array<std::array<int, punch::punch_tool_max_members>, 11> member_ids{{
    {20, 0, 0, 0},     // circular: diameter
    {21, 22, 23, 24},  // rectangular: size x, size y, rotation, insertion point
    {21, 22, 23, 24},  // obround
    {20, 84, 85, 23},  // polygon: diameter, edges, inside, rotation
    {20, 86, 90, 91},  // circular dimple: diameter, depth, angle, hole
    {21, 22, 88, 92},  // obround dimple: length, width, depth, ends
    {21, 22, 88, 0},   // closed-end louver: length, width, height
    {21, 22, 89, 88},  // open-end louver: length, width, angle, height
    {20, 86, 0, 0},    // weld boss: diameter, depth
    {20, 0, 0, 0},     // extrusion: diameter
    {93, 94, 77, 0},   // countersink: top, bottom, angle
}};

bool known_kind(int kind) { return kind >= 0 && kind < static_cast<int>(member_ids.size()); }

}  // namespace

punch::PunchToolValues punch_tool_values_of(const punch_feature_ver2& punch, int kind)
{
    punch::PunchToolValues values{};
    if (!known_kind(kind))
        return values;
    const punch::PunchToolLayout& layout = punch::punch_tool_layout(static_cast<punch::PunchToolKind>(kind));
    for (int member = 0; member < layout.member_count; ++member) {
        const int id = member_ids[static_cast<std::size_t>(kind)][static_cast<std::size_t>(member)];
        if (id == 0)
            continue;
        double& value = values[static_cast<std::size_t>(member)];
        switch (layout.types[static_cast<std::size_t>(member)]) {
        case punch::PunchValueType::flag:
            value = punch.get_BooleanParameter(id) ? 1.0 : 0.0;
            break;
        case punch::PunchValueType::integer:
            value = punch.get_IntegerParameter(id);
            break;
        default:
            value = punch.get_DoubleParameter(id);
            break;
        }
    }
    return values;
}

void apply_punch_tool_values(punch_feature_ver2& punch, const punch::punch_tool& tool)
{
    const int kind = static_cast<int>(tool.kind());
    if (!known_kind(kind))
        return;
    const punch::PunchToolLayout& layout = punch::punch_tool_layout(tool.kind());
    for (int member = 0; member < layout.member_count; ++member) {
        const int id = member_ids[static_cast<std::size_t>(kind)][static_cast<std::size_t>(member)];
        if (id == 0)
            continue;
        const double value = tool.value(member);
        switch (layout.types[static_cast<std::size_t>(member)]) {
        case punch::PunchValueType::flag: {
            bool taken = false;
            (void)punch.set_BooleanParameter(id, value != 0.0, taken, 1);
            break;
        }
        case punch::PunchValueType::integer: {
            int taken = 0;
            (void)punch.set_IntegerParameter(id, static_cast<int>(value), taken, 1);
            break;
        }
        default: {
            double taken = 0.0;
            (void)punch.set_DoubleParameter(id, value, taken, 1);
            break;
        }
        }
    }
}

}  // namespace dialogs
