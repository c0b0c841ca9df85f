/*
 * Checks layer names and setting texts in the form they take in the file or the presets, not as
 * typed.
 */
#include "dialogs/export_dxf/layer_name_rule.h"

#include "export/dxf/cp1252.h"
#include "export/dxf/dxf_presets.h"

#include <vector>

namespace dialogs {

std::string_view forbidden_layer_name_characters()
{
    return " \xC2\xA7\xC2\xBD!\"@#\xC2\xA3\xC2\xA4$%&/{([)]=}+?\\\xC2\xB4`\xC2\xA8^~'*,;.:<>|";
}

LayerNameVerdict judge_layer_name(std::string_view name)
{
    if (name.empty())
        return LayerNameVerdict::empty;
    std::vector<std::string> unmapped;
    const std::string bytes = export_dxf::utf8_to_cp1252(name, &unmapped);
    // Counted after the conversion, so "Ä", two bytes in UTF-8, counts once. A name with both
    // faults reports its length.
    if (bytes.size() > longest_layer_name)
        return LayerNameVerdict::too_long;
    if (!unmapped.empty())
        return LayerNameVerdict::invalid_character;
    // The search compares bytes, so both sides need one code page: the UTF-8 lead byte of "§", C2,
    // would match "Â".
    const std::string forbidden = export_dxf::utf8_to_cp1252(forbidden_layer_name_characters());
    if (bytes.find_first_of(forbidden) != std::string::npos)
        return LayerNameVerdict::invalid_character;
    return LayerNameVerdict::valid;
}

bool is_storable_setting_text(std::string_view text)
{
    return text.find_first_of("\r\n") == std::string_view::npos && !export_dxf::is_preset_header(text);
}

}  // namespace dialogs
