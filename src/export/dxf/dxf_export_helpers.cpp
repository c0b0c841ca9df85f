/*
 * Answers two yes-or-no questions about texts by exact comparison, without changing anything.
 */
#include "export/dxf/dxf_export_helpers.h"

#include <algorithm>
#include <array>

namespace export_dxf {

bool ContainsText(const std::vector<std::string>& list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool UsesZAngleTexts(const ExportDxfSettings& settings)
{
    // The letters' cases are independent: "<z=A>" with "<Z=-a>" counts. Both texts must match, so
    // an empty down text gives false.
    constexpr std::array<std::string_view, 4> up = {"<Z=A>", "<Z=a>", "<z=A>", "<z=a>"};
    constexpr std::array<std::string_view, 4> down = {"<Z=-A>", "<Z=-a>", "<z=-A>", "<z=-a>"};
    return std::find(up.begin(), up.end(), settings.m_strBendUpText) != up.end() &&
           std::find(down.begin(), down.end(), settings.m_strBendDownText) != down.end();
}

}  // namespace export_dxf
