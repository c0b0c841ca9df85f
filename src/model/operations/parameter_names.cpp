#include "model/operations/parameter_names.h"

#include "platform/services/string_table.h"

#include <utility>

namespace {

constexpr int offset_line_text = 41609;  // "Offset Line (%g)"

const std::pair<ParameterId, const char*> parameter_names[] = {
    {16, "Distance 1"},  {17, "Distance 2"}, {20, "Diameter"},
    {21, "Size X"},      {22, "Size Y"},     {23, "Angle"},
    {25, "Origin"},      {35, "Radius"},     {63, "Distance Between Rings"},
    {67, "Start Angle"}, {68, "Fill Angle"}, {71, "Distance X"},
    {72, "Distance Y"},  {77, "Angle"},      {89, "Chamfer Angle"},
    {93, "Diameter 2"},  {94, "Diameter 1"}, {119, "Length"},
};

}  // namespace

std::string get_parameter_name(ParameterId id)
{
    if (id == 36) {
        // The offset line's text carries its value's place, which a name
        // has none of; the blank before it stays.
        std::string text = services::load_string(offset_line_text);
        const auto at = text.find("(%g)");
        if (at != std::string::npos)
            text.erase(at, 4);
        return text;
    }
    for (const auto& [known, name] : parameter_names) {
        if (known == id)
            return name;
    }
    return {};
}
